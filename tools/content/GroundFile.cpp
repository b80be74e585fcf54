#include "tools/content/GroundFile.h"

#include <optional>
#include <string_view>

#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/ZlibCodec.h"
#include "tools/content/OutputFile.h"

namespace tools::content {

bool GroundFile::write(const std::filesystem::path& path, const platform::io::AmfValue& ground, std::string& error) {
    const auto amf = platform::io::Amf3Encoder::encode(ground, &error);
    const auto packed = amf ? platform::io::ZlibCodec::deflate(*amf, 9, &error) : std::nullopt;
    if (!packed) {
        error = "could not write " + path.string() + (error.empty() ? "" : ": " + error);
        return false;
    }
    return writeOutputFile(path, std::string_view(reinterpret_cast<const char*>(packed->data()), packed->size()),
                           error);
}

}  // namespace tools::content
