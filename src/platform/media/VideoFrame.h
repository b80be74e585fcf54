#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/HugePages.h"

namespace platform::media {

// One decoded picture: opaque premultiplied ARGB32 pixels (0xAARRGGBB in native order,
// as the display's bitmaps hold them), rows packed, and its presentation time.
class VideoFrame {
public:
    VideoFrame(int width, int height, std::int64_t timeMilliseconds)
        : width_(width), height_(height), timeMilliseconds_(timeMilliseconds) {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        core::HugePages::reserve(pixels_, count);
        pixels_.resize(count);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::int64_t timeMilliseconds() const { return timeMilliseconds_; }
    void setTimeMilliseconds(std::int64_t time) { timeMilliseconds_ = time; }
    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

private:
    int width_;
    int height_;
    std::int64_t timeMilliseconds_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform::media
