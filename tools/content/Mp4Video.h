#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tools::content {

// MP4 files of generated pictures, encoded with libavcodec's MPEG-4 video encoder on one
// thread with FFmpeg's bit-exact flags, so the same pictures give the same bytes.
struct Mp4Video {
    int width = 0;
    int height = 0;
    int frameRate = 30;
    int frameCount = 0;
    // Paints picture `index` as opaque 0xAARRGGBB pixels, rows packed (width * height).
    std::function<void(int index, std::vector<std::uint32_t>& pixels)> paint;

    std::optional<std::vector<std::uint8_t>> encode(std::string& error) const;
};

}  // namespace tools::content
