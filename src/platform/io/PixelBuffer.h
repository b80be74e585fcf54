#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/HugePages.h"

namespace platform::io {

// An image in memory: premultiplied 0xAARRGGBB pixels, row after row, no padding.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, std::uint32_t fill = 0) : width(w), height(h) {
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        core::HugePages::reserve(pixels, count);
        pixels.assign(count, fill);
    }
    // A copy is fresh memory, touched whole at once: a library's images copied for a load
    // run to tens of megabytes.
    PixelBuffer(const PixelBuffer& other) : width(other.width), height(other.height) {
        core::HugePages::reserve(pixels, other.pixels.size());
        pixels.assign(other.pixels.begin(), other.pixels.end());
    }
    PixelBuffer& operator=(const PixelBuffer& other) {
        if (this != &other) *this = PixelBuffer(other);
        return *this;
    }
    PixelBuffer(PixelBuffer&&) noexcept = default;
    PixelBuffer& operator=(PixelBuffer&&) noexcept = default;
    ~PixelBuffer() = default;

    std::uint32_t& at(int x, int y) { return pixels[index(x, y)]; }
    std::uint32_t at(int x, int y) const { return pixels[index(x, y)]; }

    // Between unmultiplied and premultiplied 0xAARRGGBB, rounding to nearest. A fully
    // transparent pixel keeps no colour.
    static std::uint32_t premultiply(std::uint32_t argb) {
        const std::uint32_t a = argb >> 24;
        if (a == 255) return argb;
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        return a << 24 | mul((argb >> 16) & 0xFF) << 16 | mul((argb >> 8) & 0xFF) << 8 | mul(argb & 0xFF);
    }
    static std::uint32_t unpremultiply(std::uint32_t pixel) {
        const std::uint32_t a = pixel >> 24;
        if (a == 255) return pixel;
        if (a == 0) return 0;
        auto div = [a](std::uint32_t c) {
            const std::uint32_t v = (c * 255 + a / 2) / a;
            return v > 255 ? 255u : v;
        };
        return a << 24 | div((pixel >> 16) & 0xFF) << 16 | div((pixel >> 8) & 0xFF) << 8 | div(pixel & 0xFF);
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

}  // namespace platform::io
