#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/ZlibCodec.h"

// amf3_seed_corpus FOLDER: writes AMF3 values reaching every kind of value and every
// kind of reference, plain and as zlib streams (the ground file's form).
namespace {

using platform::io::AmfValue;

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

AmfValue everything() {
    auto array = std::make_shared<AmfValue::Array>();
    array->dense = {AmfValue(), AmfValue(true), AmfValue(false), AmfValue(-268435456), AmfValue(268435455),
                    AmfValue(1e300), AmfValue("text"), AmfValue("text")};
    array->associative = {{"named", AmfValue("named")}, {"5", AmfValue(7)}};
    auto dictionary = std::make_shared<AmfValue::Dictionary>();
    dictionary->weakKeys = true;
    dictionary->entries = {{AmfValue(array), AmfValue("by object")}, {AmfValue("key"), AmfValue(array)}};
    auto uints = std::make_shared<AmfValue::Vector<std::uint32_t>>();
    uints->items = {0, 4294967295u};
    auto doubles = std::make_shared<AmfValue::Vector<double>>();
    doubles->fixed = true;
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
    for (const AmfValue& value : {groundLike(), everything(), AmfValue(nullptr), AmfValue("")}) {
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
