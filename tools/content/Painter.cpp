/*
 * Draws small pictures from formulas. `paint` asks a shader for the colour and opacity at points
 * inside each pixel and averages the answers into premultiplied ARGB, which smooths the edges. The
 * shapes are shaders handed to it that return false outside their outline, with `shade` giving
 * them their gradients. Colours go in as plain 0xRRGGBB, and the helpers keep no state.
 */
#include "tools/content/Painter.h"

#include <algorithm>
#include <cmath>

namespace tools::content {

using platform::io::PixelBuffer;

PixelBuffer Painter::paint(int width, int height, const Shader& shader) {
    PixelBuffer image(width, height, 0);
    static constexpr double offsets[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (const auto& o : offsets) {
                std::uint32_t rgb = 0;
                double alpha = 0;
                // A missed point adds nothing but still counts in the division by four. Two of
                // four points hit by opaque white give 127.5, rounded to 128, in alpha and in each
                // colour.
                if (!shader(x + o[0], y + o[1], rgb, alpha)) continue;
                alpha = std::clamp(alpha, 0.0, 1.0);
                a += alpha;
                r += ((rgb >> 16) & 0xFF) * alpha;
                g += ((rgb >> 8) & 0xFF) * alpha;
                b += (rgb & 0xFF) * alpha;
            }
            // Premultiplied: the colour sums already carry the coverage.
            const auto channel = [](double v) {
                return static_cast<std::uint32_t>(std::clamp(v / 4.0, 0.0, 255.0) + 0.5);
            };
            image.at(x, y) = channel(a * 255.0) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return image;
}

PixelBuffer Painter::placed(const PixelBuffer& picture, int width, int height, int left, int top) {
    PixelBuffer image(width, height, 0);
    // The bounds clip the picture to the canvas: with `top` = -2, row 0 shows the picture's row 2.
    // Pixels are copied, not blended.
    for (int y = std::max(0, top); y < std::min(height, top + picture.height); ++y) {
        for (int x = std::max(0, left); x < std::min(width, left + picture.width); ++x) {
            image.at(x, y) = picture.at(x - left, y - top);
        }
    }
    return image;
}

std::uint32_t Painter::shade(std::uint32_t rgb, double factor) {
    const auto channel = [&](int shift) {
        // The clamp keeps a brightened channel from spilling into its neighbour: 250 times 1.15
        // stops at 255. Fractions are cut off, and the top byte is dropped.
        return static_cast<std::uint32_t>(std::clamp(((rgb >> shift) & 0xFF) * factor, 0.0, 255.0));
    };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

std::uint32_t Painter::mix(std::uint32_t from, std::uint32_t to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [&](int shift) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

PixelBuffer Painter::disc(int size, std::uint32_t rgb, double alpha) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        // From 1.1 times the colour at the centre down to 0.7 at the rim.
        c = shade(rgb, 1.1 - 0.4 * d / r);
        a = alpha;
        return true;
    });
}

PixelBuffer Painter::ring(int size, double thickness, std::uint32_t rgb) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        // A thickness of the radius or more leaves no hole.
        if (d > r || d < r - thickness) return false;
        c = rgb;
        a = 1;
        return true;
    });
}

PixelBuffer Painter::roundedRect(int width, int height, double radius, std::uint32_t rgb) {
    return paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        // The nearest point of the rectangle inset by `radius`; being within `radius` of it rounds
        // just the corners. With radius 10, the point (1, 1) is 12.7 from (10, 10) and stays
        // clear. The radius must not exceed half of either side, or the clamp's bounds cross.
        const double cx = std::clamp(x, radius, width - radius);
        const double cy = std::clamp(y, radius, height - radius);
        if (std::hypot(x - cx, y - cy) > radius) return false;
        c = shade(rgb, 1.15 - 0.3 * y / height);
        a = 1;
        return true;
    });
}

PixelBuffer Painter::backButton(int size) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        a = 1;
        // A left-pointing arrow: a triangle head and a shaft.
        const double u = (x - r) / r;
        const double v = (y - r) / r;
        // The tip is at u = -0.55, and the head widens to a half height of 0.45 where the shaft
        // begins.
        const bool head = u > -0.55 && u < -0.05 && std::fabs(v) < (u + 0.55) * 0.9;
        const bool shaft = u >= -0.05 && u < 0.5 && std::fabs(v) < 0.14;
        if (head || shaft) {
            c = 0xFFFFFF;
        } else if (d > r * 0.88) {
            c = 0x1D3557;
        } else {
            c = shade(0xE63946, 1.1 - 0.3 * (v + 1) / 2);
        }
        return true;
    });
}

PixelBuffer Painter::clockFace(int size) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        a = 1;
        c = d > r * 0.9 ? 0x264653 : 0xF1FAEE;
        // Twelve hour marks.
        const double angle = std::atan2(y - r, x - r);
        const double step = 2 * M_PI / 12;
        const double nearest = std::round(angle / step) * step;
        // The angle off the nearest mark times the distance is an arc length in pixels, so marks
        // keep their width along their length: 5 pixels to each side at size 200.
        if (d > r * 0.72 && d < r * 0.86 && std::fabs(angle - nearest) * d < size * 0.025) c = 0x264653;
        return true;
    });
}

PixelBuffer Painter::clockHand(int width, int length) {
    return paint(width, length, [&](double x, double y, std::uint32_t& c, double& a) {
        const double half = width / 2.0;
        // Narrows towards the tip at the top.
        const double allowed = half * (0.35 + 0.65 * y / length);
        // Half the width at the bottom, 35% of that at the tip: for width 20, from 10 down to 3.5.
        if (std::fabs(x - half) > allowed) return false;
        c = 0xE76F51;
        a = 1;
        return true;
    });
}

PixelBuffer Painter::halo(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        c = rgb;
        // Opacity falls from 0.85 at the centre to 0 at the rim, faster than a straight line:
        // halfway out it is about 0.3.
        a = std::pow(1.0 - d / r, 1.5) * 0.85;
        return true;
    });
}

std::uint32_t Painter::cellHash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps, so negative cells and large products are well defined.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
    // Multiplying carries bits only upwards; the shifts bring the high ones back down, so the low
    // bits depend on them too.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

}  // namespace tools::content
