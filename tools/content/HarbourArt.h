#pragma once

#include <cstdint>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

// The pictures of the demo's harbour place, drawn with Painter. Sizes are in design
// pixels; each picture is cropped to its shape, so its clip places it by its corner.
class HarbourArt {
public:
    using PixelBuffer = platform::io::PixelBuffer;

    // The harbour: sky, sea, the quay at y 600, the stone ring around (650, 330) and the
    // tower wall at x 1250. The dock: sky, sea and a plank pier at y 600.
    static PixelBuffer harbourBackground(int width, int height);
    static PixelBuffer dockBackground(int width, int height);

    static PixelBuffer ellipse(int width, int height, std::uint32_t rgb, double alpha = 1.0);
    // A closed polygon given by its corners, filled even-odd.
    static PixelBuffer polygon(int width, int height, const double* xy, int corners, std::uint32_t rgb);

    static PixelBuffer planks(int width, int height, std::uint32_t rgb);
    static PixelBuffer steps(int width, int height, int count);
    static PixelBuffer ladder(int width, int height);
    static PixelBuffer bars(int width, int height);
    static PixelBuffer rays(int size, std::uint32_t rgb);
    static PixelBuffer figure(int width, int height);

    static PixelBuffer ropeIcon(int size);
    static PixelBuffer keyIcon(int size);
    static PixelBuffer ticketIcon(int size);
    static PixelBuffer flagIcon(int size);
    static PixelBuffer medalIcon(int size);
};

}  // namespace tools::content
