/*
 * Produces two seeds, a well-formed scene and a malformed one, each saved as encoded AMF3 and as
 * the deflated form of the same bytes. scene and wrongShape build the value trees from point and
 * list; main encodes, compresses and writes them, and exits with 1 if a step reports failure.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/ZlibCodec.h"

// ground_seed_corpus FOLDER: writes small ground files (a zlib stream of one AMF3
// object) and the same objects as plain AMF3: a floor keyed by integers, a wall keyed
// by decimal text, a circle with its centre, an angled floor and a missing line.
namespace {

using platform::io::AmfValue;

AmfValue point(double x, double y) { return AmfValue::anonymous({{"x", x}, {"y", y}}); }

// A null item keeps its place, so the items after it do not shift against the other lists.
AmfValue list(std::vector<AmfValue> items) {
    auto array = std::make_shared<AmfValue::Array>();
    array->dense = std::move(items);
    return AmfValue(std::move(array));
}

AmfValue scene() {
    auto floor = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x < 8; ++x) floor->entries.emplace_back(AmfValue(x), point(x, 600));
    auto wall = std::make_shared<AmfValue::Dictionary>();
    // The key is the y coordinate as text, "250" to "253", while x stays at 1250.
    for (int y = 250; y < 254; ++y) wall->entries.emplace_back(AmfValue(std::to_string(y)), point(1250, y));
    auto circle = std::make_shared<AmfValue::Dictionary>();
    for (int degrees = 0; degrees < 360; degrees += 90) {
        const double radians = degrees * M_PI / 180.0;
        const AmfValue onCircle = point(650 + 110 * std::cos(radians), 330 + 110 * std::sin(radians));
        circle->entries.emplace_back(AmfValue(degrees), onCircle);
    }
    auto slope = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x < 3; ++x) {
        // Keys are doubles here, unlike the floor's integers. y drops by one for each step of x,
        // from (0, 500) to (2, 498), which fits a slope of 45 degrees.
        slope->entries.emplace_back(AmfValue(static_cast<double>(x)),
                                    AmfValue::anonymous({{"x", x}, {"y", 500 - x}, {"angle", -45.0}}));
    }
    return AmfValue::anonymous({
        {"ground", list({AmfValue(floor), AmfValue(wall), AmfValue(circle), AmfValue(slope), AmfValue(nullptr)})},
        {"center", list({point(0, 0), AmfValue(nullptr), point(650, 330)})},
        {"type", list({AmfValue(1), AmfValue(2), AmfValue(0), AmfValue(5), AmfValue(0)})},
    });
}

// A line whose key is no number, with type 9 and no center list, for the paths that handle bad
// shapes.
AmfValue wrongShape() {
    auto line = std::make_shared<AmfValue::Dictionary>();
    line->entries.emplace_back(AmfValue("ten"), point(1, 2));
    return AmfValue::anonymous({{"ground", list({AmfValue(line)})}, {"type", list({AmfValue(9)})}});
}

bool write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ground_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool written = true;
    int index = 0;
    for (const AmfValue& value : {scene(), wrongShape()}) {
        const auto bytes = platform::io::Amf3Encoder::encode(value);
        const auto packed = bytes ? platform::io::ZlibCodec::deflate(*bytes) : std::nullopt;
        // Once written is false the chain stops at its first term, so a later value is still
        // encoded but not saved.
        written = written && bytes && packed && write(folder / ("ground-" + std::to_string(index) + ".amf"), *bytes) &&
                  write(folder / ("ground-" + std::to_string(index) + ".z"), *packed);
        ++index;
    }
    if (!written) {
        std::fprintf(stderr, "ground_seed_corpus: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
