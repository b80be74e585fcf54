#pragma once

#include <cstdint>
#include <functional>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

// Procedural drawing for the demo game's art: every picture is a function of the pixel
// position, sampled four times per pixel so that edges are smooth. Colours are 0xRRGGBB.
class Painter {
public:
    // Coverage of the shape at a point (0 outside, 1 inside) and its colour there.
    using Shader = std::function<bool(double x, double y, std::uint32_t& rgb, double& alpha)>;

    static platform::io::PixelBuffer paint(int width, int height, const Shader& shader);

    static platform::io::PixelBuffer disc(int size, std::uint32_t rgb, double alpha = 1.0);
    static platform::io::PixelBuffer ring(int size, double thickness, std::uint32_t rgb);
    static platform::io::PixelBuffer roundedRect(int width, int height, double radius, std::uint32_t rgb);
    // A round button with a left-pointing arrow.
    static platform::io::PixelBuffer backButton(int size);
    // A clock face without its hand.
    static platform::io::PixelBuffer clockFace(int size);
    // A clock hand pointing up from the bottom-centre of its image.
    static platform::io::PixelBuffer clockHand(int width, int length);
    // A soft halo for glow variants.
    static platform::io::PixelBuffer halo(int size, std::uint32_t rgb);

    // The picture with its top-left corner at (left, top) of a transparent one of the given
    // size, cut where it reaches past the edges.
    static platform::io::PixelBuffer placed(const platform::io::PixelBuffer& picture, int width, int height, int left,
                                            int top);

    static std::uint32_t shade(std::uint32_t rgb, double factor);
    // The colour `t` of the way from `from` to `to` (0..1).
    static std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t);
    // Bits that look random for each whole (x, y), the same on every run.
    static std::uint32_t cellHash(int x, int y, std::uint32_t seed = 0);
};

}  // namespace tools::content
