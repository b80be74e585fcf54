/*
 * Draws the demo's pictures by arithmetic, one pixel at a time. Each public method hands paint a
 * colour function, which is called for every pixel of a new bitmap. Those functions answer
 * premultiplied ARGB, or 0 for a clear pixel.
 */
#include "app/demo/DemoArt.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"

namespace app::demo {

using platform::display::BitmapData;

namespace {
std::uint32_t premultiplied(std::uint32_t rgb, double alpha) {
    // Adding 0.5 rounds: alpha 0.5 gives 128, and a full channel then (255 * 128 + 127) / 255 =
    // 128, so no channel exceeds alpha.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    const auto channel = [&](int shift) { return (((rgb >> shift) & 0xFF) * a + 127) / 255; };
    return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Blends each channel apart; t is not clamped, so callers keep it from 0 to 1.
std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t) {
    const auto channel = [&](int shift) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        return static_cast<std::uint32_t>(a + (b - a) * t + 0.5);
    };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

template <class Paint>
std::shared_ptr<BitmapData> paint(int width, int height, Paint&& colourAt) {
    auto bitmap = std::make_shared<BitmapData>(width, height, true, 0);
    std::uint32_t* pixels = bitmap->data();
    for (int y = 0; y < height; ++y) {
        // Sampled at pixel centres, which keeps shapes symmetrical about size / 2.
        for (int x = 0; x < width; ++x) pixels[y * width + x] = colourAt(x + 0.5, y + 0.5);
    }
    return bitmap;
}
}  // namespace

std::shared_ptr<BitmapData> DemoArt::backdrop(int width, int height) {
    return paint(width, height, [&](double, double y) {
        const double t = y / height;
        // Each band rescales t to its own 0 to 1: at height 100, row 70 has t = 0.705 and starts
        // the lower band at about 0.017.
        const std::uint32_t rgb = t < 0.7 ? mix(0x0B2545, 0x3A7CA5, t / 0.7) : mix(0xC9A66B, 0xE8D5A9, (t - 0.7) / 0.3);
        return premultiplied(rgb, 1.0);
    });
}

std::shared_ptr<BitmapData> DemoArt::disc(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y) {
        const double d = std::hypot(x - r, y - r);
        // Coverage fades over the last pixel inside the rim: with r = 4, a distance of 3.6 gives
        // 0.4.
        const double edge = std::clamp(r - d, 0.0, 1.0);
        const double light = 1.0 - 0.5 * d / r;
        return premultiplied(mix(0x000000, rgb, light), edge);
    });
}

std::shared_ptr<BitmapData> DemoArt::tile(int size, std::uint32_t rgbA, std::uint32_t rgbB) {
    // At least 1, since a size under 8 would otherwise divide by zero below.
    const int cell = std::max(1, size / 8);
    return paint(size, size, [&](double x, double y) {
        // Leaves the top left corner clear, as a triangle with legs a quarter of the size.
        if (x < size / 4.0 && y < size / 4.0 && x + y < size / 4.0) return 0u;
        const bool even = (static_cast<int>(x) / cell + static_cast<int>(y) / cell) % 2 == 0;
        return premultiplied(even ? rgbA : rgbB, 1.0);
    });
}

std::shared_ptr<BitmapData> DemoArt::compass(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y) {
        const double dx = x - r;
        const double dy = y - r;
        const double d = std::hypot(dx, dy);
        const bool ring = d > r * 0.78 && d < r * 0.98;
        // A wedge pointing right (angle 0), narrowing towards its tip.
        const bool wedge = dx > 0 && d < r * 0.78 && std::fabs(dy) < (r * 0.78 - dx) * 0.45;
        if (ring) return premultiplied(rgb, 1.0);
        if (wedge) return premultiplied(0xFFFFFF, 0.9);
        return 0u;
    });
}

}  // namespace app::demo
