/*
 * Builds ground data as AMF values and saves it. The small builders nest into each other, as the
 * one-floor ground shows, and the result goes through encoding and compression in memory before
 * the output file is touched. No state is kept between calls, and the shape of the value is not
 * checked on writing.
 */
#include "tools/content/GroundFile.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/ZlibCodec.h"
#include "tools/content/OutputFile.h"

namespace tools::content {

bool GroundFile::write(const std::filesystem::path& path, const platform::io::AmfValue& ground, std::string& error) {
    const auto amf = platform::io::Amf3Encoder::encode(ground, &error);
    // A failed encode becomes nullopt here, so the single test below covers both steps and can
    // append whichever reason was left in error.
    const auto packed = amf ? platform::io::ZlibCodec::deflate(*amf, 9, &error) : std::nullopt;
    if (!packed) {
        error = "could not write " + path.string() + (error.empty() ? "" : ": " + error);
        return false;
    }
    return writeOutputFile(path, std::string_view(reinterpret_cast<const char*>(packed->data()), packed->size()),
                           error);
}

platform::io::AmfValue GroundFile::point(double x, double y) {
    return platform::io::AmfValue::anonymous({{"x", x}, {"y", y}});
}

platform::io::AmfValue GroundFile::point(double x, double y, double angle) {
    return platform::io::AmfValue::anonymous({{"x", x}, {"y", y}, {"angle", angle}});
}

platform::io::AmfValue GroundFile::list(std::vector<platform::io::AmfValue> items) {
    auto array = std::make_shared<platform::io::AmfValue::Array>();
    array->dense = std::move(items);
    return platform::io::AmfValue(std::move(array));
}

platform::io::AmfValue GroundFile::flat(int width, double y) {
    using platform::io::AmfValue;
    auto floor = std::make_shared<AmfValue::Dictionary>();
    // Both ends are included, so a width of 800 gives 801 entries, x 0 to 800.
    for (int x = 0; x <= width; ++x) floor->entries.emplace_back(AmfValue(x), point(x, y));
    return AmfValue::anonymous({
        {"ground", list({AmfValue(floor)})},
        {"center", list({point(0, 0)})},
        {"type", list({AmfValue(1)})},
    });
}

}  // namespace tools::content
