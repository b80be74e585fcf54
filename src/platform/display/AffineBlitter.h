#pragma once

#include <cstdint>

namespace platform::display {

// Draws an image through any affine map OVER premultiplied ARGB32 pixels, with a
// constant alpha, sampling nearest or bilinear exactly as pixman does with
// PIXMAN_REPEAT_NONE: the same 16.16 sample positions, 7-bit bilinear weights, samples
// outside the image taken as transparent (so edges fade over one source pixel), and the
// same rounding in the alpha multiply and the blend. pixman's own path for a turned
// image fetches each pixel through a general, scalar routine and blends in a second
// pass; this one does both at once, with SSE2 where the target has it.
//
// The caller has clipped the area to the target; every read stays inside the source.
class AffineBlitter {
public:
    struct Source {
        const std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int strideWords = 0;
        bool opaque = false;  // alpha read as 255, like pixman's x8r8g8b8
    };
    struct Target {
        std::uint32_t* pixels = nullptr;
        int strideWords = 0;
    };
    // pixman's transform layout in 16.16 fixed point: the target pixel (x, y) samples the
    // source at (a*u + c*v + tx, b*u + d*v + ty) for u = x - originX + 0.5 and
    // v = y - originY + 0.5, rounded as pixman rounds it.
    struct Transform {
        std::int32_t a = 0, c = 0, tx = 0;
        std::int32_t b = 0, d = 0, ty = 0;
        int originX = 0;
        int originY = 0;
    };
    enum class Filter { Nearest, Bilinear };

    // Target pixels [x0, x1) x [y0, y1), x0 and y0 no less than the transform's origin.
    static void over(const Source& source, const Target& target, const Transform& transform, int x0, int y0, int x1,
                     int y1, std::uint8_t alpha, Filter filter);
};

}  // namespace platform::display
