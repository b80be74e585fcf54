/*
 * Paints a sprite pixel by pixel from formulas over its ellipse, storing the straight pixel and
 * its premultiplied twin together. The look depends on the size and on two random draws, hue and
 * stripe density.
 */
#include "compositor/PaintedSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/io/PixelBuffer.h"

namespace compositor {

// Rounds first and clamps after: 127.5 gives 128, 300 gives 255 and -3 gives 0.
std::uint32_t channel(double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

void paintSprite(SpriteSpec& s, UnitRandom& random) {
    // The two draws happen whatever the size, so a sprite advances the shared generator by the
    // same number of calls.
    const double hue = random.next() * 2 * std::numbers::pi;
    const double baseR = 150 + 100 * std::cos(hue);
    const double baseG = 150 + 100 * std::cos(hue + 2.1);
    const double baseB = 150 + 100 * std::cos(hue + 4.2);
    const double stripes = random.between(3, 9);
    const double rx = s.width / 2.0;
    const double ry = s.height / 2.0;
    const double feather = 3.0;  // pixels of rim over which alpha fades out
    s.straight.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    s.premultiplied.resize(s.straight.size());
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Sampling at pixel centres keeps the ellipse symmetric: at width 4, nx runs from
            // -0.75 to 0.75.
            const double nx = (x + 0.5 - rx) / rx;
            const double ny = (y + 0.5 - ry) / ry;
            const double r = std::sqrt(nx * nx + ny * ny);
            // Turns the distance to the rim into pixels of the shorter radius: with radius 20, r =
            // 0.9 is 2 pixels inside and gives 2/3.
            const double cover = std::clamp((1 - r) * std::min(rx, ry) / feather, 0.0, 1.0);
            // A body slightly see-through in places, as painted art often is.
            const double body = 0.85 + 0.15 * std::cos(nx * 3);
            const std::uint32_t a = channel(255 * cover * body);
            const double light = 0.55 + 0.45 * (1 - std::clamp(r, 0.0, 1.0)) - 0.15 * ny;
            const double stripe = std::sin((nx + ny) * stripes) > 0.6 ? 0.55 : 1.0;
            const std::uint32_t pixel = a << 24 | channel(baseR * light * stripe) << 16 |
                                        channel(baseG * light * stripe) << 8 | channel(baseB * light * stripe);
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + x;
            s.straight[i] = a == 0 ? 0 : pixel;
            s.premultiplied[i] = platform::io::PixelBuffer::premultiply(s.straight[i]);
        }
    }
}

}  // namespace compositor
