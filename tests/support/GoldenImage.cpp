/*
 * Finds the stored reference image for a name and describes how an actual image departs from it.
 * An empty description means a match, which is what matchesGolden in the header tests for.
 */
#include "support/GoldenImage.h"

#include <cstdlib>
#include <sstream>

namespace test_support::golden {
namespace {
// The largest gap over the four 8-bit channels, not their sum: 0xFF102030 against 0xFF102533 has
// gaps of 3, 5, 0 and 0, so it gives 5.
int channelDifference(std::uint32_t p, std::uint32_t q) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((q >> shift) & 0xFF);
        worst = std::max(worst, std::abs(a - b));
    }
    return worst;
}
}  // namespace

std::filesystem::path fileFor(const std::string& name) {
    // An absolute path from the build: the tests may run from any folder, and the
    // compiler cache may give this file a relative name.
    return std::filesystem::path(PELAGRIN_FIXTURES) / "golden" / (name + ".png");
}

bool updateRequested() {
    const char* value = std::getenv("PELAGRIN_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

std::string difference(const platform::io::PixelBuffer& actual, const platform::io::PixelBuffer& expected,
                       int tolerance, int allowedDifferingPixels) {
    std::ostringstream out;
    // Must come before the pixel loop, which reads both images at the coordinates of the actual
    // one.
    if (actual.width != expected.width || actual.height != expected.height) {
        out << "size " << actual.width << "x" << actual.height << " instead of " << expected.width << "x"
            << expected.height;
        return out.str();
    }
    int differing = 0;
    int firstX = 0;
    int firstY = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (channelDifference(actual.at(x, y), expected.at(x, y)) <= tolerance) continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    // The limit itself still passes: with 3 allowed, three differing pixels match and a fourth
    // makes the text.
    if (differing <= allowedDifferingPixels) return {};
    out << differing << " pixels differ by more than " << tolerance << "; the first at (" << firstX << ", " << firstY
        << "): 0x" << std::hex << actual.at(firstX, firstY) << " instead of 0x" << expected.at(firstX, firstY);
    return out.str();
}

}  // namespace test_support::golden
