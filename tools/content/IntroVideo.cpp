/*
 * Paints the intro's frames by formula and writes them, encoded with their music, as one MP4 file.
 * A frame depends on nothing but its index, so it can be painted in any order. The painter is
 * handed to Mp4Video as a function, and encoding begins only in writeAll().
 */
#include "tools/content/IntroVideo.h"

#include <cmath>
#include <string_view>

#include "tools/content/IntroMusic.h"
#include "tools/content/OutputFile.h"

namespace tools::content {
namespace {

std::uint32_t rgb(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Writes through the bare pointer, so `pixels` must already hold WIDTH * HEIGHT entries.
void paintFrame(int index, std::vector<std::uint32_t>& pixels) {
    constexpr int w = IntroVideo::WIDTH;
    constexpr int h = IntroVideo::HEIGHT;
    const int horizon = h * 3 / 5;
    // Dividing by FRAMES - 1 makes the last frame reach exactly 1: the sun goes from x 268 to x
    // 2419.
    const double progress = static_cast<double>(index) / (IntroVideo::FRAMES - 1);
    const int sunX = static_cast<int>(w * (0.1 + 0.8 * progress));
    const int sunY = static_cast<int>(horizon * (0.75 - 0.45 * std::sin(progress * 3.14159265)));
    const int sunRadius = h / 9;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
        if (y < horizon) {
            const int t = y * 255 / horizon;
            const std::uint32_t sky = rgb(40 + t / 2, 70 + t / 2, 150 + t / 3);
            for (int x = 0; x < w; ++x) row[x] = sky;
            const int dy = y - sunY;
            if (dy * dy < sunRadius * sunRadius) {
                // Half the width of the sun's disc on this row, from Pythagoras.
                const int half = static_cast<int>(std::sqrt(static_cast<double>(sunRadius * sunRadius - dy * dy)));
                for (int x = std::max(0, sunX - half); x < std::min(w, sunX + half); ++x) row[x] = rgb(255, 220, 90);
            }
        } else {
            // Wave bands drift leftwards, one band width a second.
            const int depth = y - horizon;
            const int band = 40 + depth / 6;
            const int shift = index * band / IntroVideo::FRAME_RATE;
            for (int x = 0; x < w; ++x) {
                // Light and dark swap every 24 rows, which breaks the bands into staggered
                // patches. Bands widen with depth, so nearer water moves faster: at the horizon 40
                // pixels a second, at the bottom 122.
                const bool light = ((x + shift) / band + depth / 24) % 2 == 0;
                row[x] = light ? rgb(30, 90, 140 - depth / 8) : rgb(20, 60, 110 - depth / 8);
            }
        }
    }
}

}  // namespace

IntroVideo::IntroVideo(std::filesystem::path output) : output_(std::move(output)) {}

Mp4Video IntroVideo::video() {
    return Mp4Video{WIDTH, HEIGHT, FRAME_RATE, FRAMES, paintFrame, IntroMusic::compose(MUSIC_SEED)};
}

bool IntroVideo::writeAll(std::string& error) {
    const auto bytes = video().encode(error);
    if (!bytes) return false;
    // The view only borrows the encoded bytes, so `bytes` has to live until the write returns.
    return writeOutputFile(output_ / "enterState" / "splash.mp4",
                           std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
}

}  // namespace tools::content
