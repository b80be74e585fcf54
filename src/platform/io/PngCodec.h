#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/io/PixelBuffer.h"

namespace platform::io {

// PNG files to and from pixel buffers. Decoding accepts every colour type and bit
// depth and yields premultiplied ARGB; encoding writes 8-bit RGBA. A malformed,
// truncated or oversized input is reported through the error hook and gives nothing.
class PngCodec {
public:
    // Images larger than a bitmap may be are refused before their pixels are read.
    static constexpr int MAX_SIDE = 8191;
    static constexpr std::int64_t MAX_PIXELS = 16777215;

    static std::optional<PixelBuffer> decode(std::span<const std::uint8_t> bytes);
    static std::optional<PixelBuffer> readFile(const std::filesystem::path& path);

    static std::optional<std::vector<std::uint8_t>> encode(const PixelBuffer& image);
    static bool writeFile(const std::filesystem::path& path, const PixelBuffer& image);
};

}  // namespace platform::io
