#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/HugePages.h"

namespace platform::media {

// One decoded picture: opaque premultiplied ARGB32 pixels (0xAARRGGBB in native order,
// as the display's bitmaps hold them), rows packed, and its presentation time. A new
// frame's pixels are undefined until a picture is decoded into it, which writes them
// all: clearing a screen-sized buffer first doubled the cost of its fresh memory.
class VideoFrame {
public:
    VideoFrame(int width, int height, std::int64_t timeMilliseconds)
        : width_(width),
          height_(height),
          timeMilliseconds_(timeMilliseconds),
          pixels_(core::HugePages::uninitialised(count())) {}

    // Makes the pixels' memory present, for a frame made ahead of the picture it takes.
    void populate() { core::HugePages::populate(pixels_.get(), count() * sizeof(std::uint32_t)); }

    int width() const { return width_; }
    int height() const { return height_; }
    std::int64_t timeMilliseconds() const { return timeMilliseconds_; }
    void setTimeMilliseconds(std::int64_t time) { timeMilliseconds_ = time; }
    std::uint32_t* pixels() { return pixels_.get(); }
    const std::uint32_t* pixels() const { return pixels_.get(); }
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

private:
    std::size_t count() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

    int width_;
    int height_;
    std::int64_t timeMilliseconds_;
    std::unique_ptr<std::uint32_t[]> pixels_;
};

}  // namespace platform::media
