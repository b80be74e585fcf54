/*
 * Builds six fixed AMF3 values in memory and saves each twice, as its encoding and as that
 * encoding deflated. The builder functions return whole value trees; a shared pointer placed at
 * several points makes one object occur several times, which gives the encoder repeats to refer
 * back to. main takes each value through the encoder, the codec and write, and a failure reported
 * by one of them turns the exit code to 1.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/ZlibCodec.h"

// amf3_seed_corpus FOLDER: writes AMF3 values reaching every kind of value and every
// kind of reference, plain and as zlib streams (the ground file's form); among them
// ground objects: a floor keyed by integers, a wall keyed by decimal text, a circle with
// its centre, an angled floor and a missing line, and one of a wrong shape. The AMF3
// and the ground fuzz targets both start from them.
namespace {

using platform::io::AmfValue;

AmfValue point(double x, double y) { return AmfValue::anonymous({{"x", x}, {"y", y}}); }

AmfValue list(std::vector<AmfValue> items) {
    auto array = std::make_shared<AmfValue::Array>();
    array->dense = std::move(items);
    return AmfValue(std::move(array));
}

// The three lists run in parallel: place 2 holds the circle, its centre (650, 330) and its type 0.
// The center list is shorter than the other two, so the slope and the null line at places 3 and 4
// have no entry there.
AmfValue scene() {
    auto floor = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x < 8; ++x) floor->entries.emplace_back(AmfValue(x), point(x, 600));
    auto wall = std::make_shared<AmfValue::Dictionary>();
    for (int y = 250; y < 254; ++y) wall->entries.emplace_back(AmfValue(std::to_string(y)), point(1250, y));
    auto circle = std::make_shared<AmfValue::Dictionary>();
    for (int degrees = 0; degrees < 360; degrees += 90) {
        const double radians = degrees * M_PI / 180.0;
        // Radius 110 about (650, 330): 0 degrees gives (760, 330) and 90 gives about (650, 440).
        const AmfValue onCircle = point(650 + 110 * std::cos(radians), 330 + 110 * std::sin(radians));
        circle->entries.emplace_back(AmfValue(degrees), onCircle);
    }
    auto slope = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x < 3; ++x) {
        slope->entries.emplace_back(AmfValue(static_cast<double>(x)),
                                    AmfValue::anonymous({{"x", x}, {"y", 500 - x}, {"angle", -45.0}}));
    }
    return AmfValue::anonymous({
        {"ground", list({AmfValue(floor), AmfValue(wall), AmfValue(circle), AmfValue(slope), AmfValue(nullptr)})},
        {"center", list({point(0, 0), AmfValue(nullptr), point(650, 330)})},
        {"type", list({AmfValue(1), AmfValue(2), AmfValue(0), AmfValue(5), AmfValue(0)})},
    });
}

// Departs from scene in three ways: the key is not a number, the type is 9 and the center list is
// absent.
AmfValue wrongShape() {
    auto line = std::make_shared<AmfValue::Dictionary>();
    line->entries.emplace_back(AmfValue("ten"), point(1, 2));
    return AmfValue::anonymous({{"ground", list({AmfValue(line)})}, {"type", list({AmfValue(9)})}});
}

// One traits record serves all four points, and the same dictionary stands at places 0 and 2, so
// both repeat by identity and not just by content. Unlike in scene, center is a single object
// whose y is text, and type is an integer vector.
AmfValue groundLike() {
    auto traits = std::make_shared<AmfValue::Traits>(AmfValue::Traits{"", {"x", "y"}, false});
    auto points = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x < 4; ++x) {
        auto point = std::make_shared<AmfValue::Object>();
        point->traits = traits;
        point->sealedValues = {AmfValue(x * 1.5), AmfValue(x)};
        points->entries.emplace_back(AmfValue(x * 10), AmfValue(point));
    }
    auto grounds = std::make_shared<AmfValue::Array>();
    grounds->dense = {AmfValue(points), AmfValue(nullptr), AmfValue(points)};
    auto types = std::make_shared<AmfValue::Vector<std::int32_t>>();
    types->items = {1, 0, std::numeric_limits<std::int32_t>::min()};
    return AmfValue::anonymous({{"ground", AmfValue(grounds)},
                                {"center", AmfValue::anonymous({{"x", AmfValue(3.5)}, {"y", AmfValue("y")}})},
                                {"type", AmfValue(types)}});
}

// Nests one container in the next: the typed object holds the object vector, which holds the
// dictionary and both number vectors. The same array is the dictionary's first key, its second
// value and a dynamic member, so copying it instead of sharing the pointer would lose those
// repeats.
AmfValue everything() {
    auto array = std::make_shared<AmfValue::Array>();
    // -268435456 and 268435455 are the ends of AMF3's 29-bit integer range, and the second "text"
    // repeats a string already in the array.
    array->dense = {AmfValue(),          AmfValue(true),  AmfValue(false),  AmfValue(-268435456),
                    AmfValue(268435455), AmfValue(1e300), AmfValue("text"), AmfValue("text")};
    array->associative = {{"named", AmfValue("named")}, {"5", AmfValue(7)}};
    auto dictionary = std::make_shared<AmfValue::Dictionary>();
    dictionary->weakKeys = true;
    dictionary->entries = {{AmfValue(array), AmfValue("by object")}, {AmfValue("key"), AmfValue(array)}};
    auto uints = std::make_shared<AmfValue::Vector<std::uint32_t>>();
    uints->items = {0, 4294967295u};
    auto doubles = std::make_shared<AmfValue::Vector<double>>();
    doubles->fixed = true;
    // -0.0 compares equal to 0.0, so only its sign bit shows whether it was kept.
    doubles->items = {0.5, -0.0};
    auto objects = std::make_shared<AmfValue::ObjectVector>();
    objects->typeName = "Point";
    objects->items = {AmfValue(dictionary), AmfValue(uints), AmfValue(doubles)};
    auto typed = std::make_shared<AmfValue::Object>();
    typed->traits = std::make_shared<AmfValue::Traits>(AmfValue::Traits{"Point", {"x"}, true});
    typed->sealedValues = {AmfValue(objects)};
    typed->dynamicMembers = {{"more", AmfValue(array)}};
    return AmfValue(typed);
}

bool write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: amf3_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool written = true;
    int index = 0;
    // File numbers follow this order: value-0 is groundLike, value-5 is wrongShape.
    for (const AmfValue& value : {groundLike(), everything(), AmfValue(nullptr), AmfValue(""), scene(), wrongShape()}) {
        const auto bytes = platform::io::Amf3Encoder::encode(value);
        const auto packed = bytes ? platform::io::ZlibCodec::deflate(*bytes) : std::nullopt;
        written = written && bytes && packed && write(folder / ("value-" + std::to_string(index) + ".amf"), *bytes) &&
                  write(folder / ("value-" + std::to_string(index) + ".z"), *packed);
        ++index;
    }
    if (!written) {
        std::fprintf(stderr, "amf3_seed_corpus: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
