#pragma once

#include <cstdint>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

struct HarbourLook;

// The pictures of the demo's harbour place, drawn with Painter. Sizes are in design
// pixels; each picture is cropped to its shape, so its clip places it by its corner.
class HarbourArt {
public:
    using PixelBuffer = platform::io::PixelBuffer;

    // A place's first scene as its look has it: sky, sea, the ground the hero walks, the
    // ring and the wall at x 1250 (the harbour's stone quay and tower, the bay's jetty,
    // sand bank and cliff), by day or by night. The dock: sky, sea and a plank pier at y 600.
    static PixelBuffer harbourBackground(int width, int height, const HarbourLook& look);
    static PixelBuffer dockBackground(int width, int height, const HarbourLook& look);
    // The light a lamp throws around it at night, fading out from its middle.
    static PixelBuffer lightPool(int size, std::uint32_t rgb);

    static PixelBuffer ellipse(int width, int height, std::uint32_t rgb, double alpha = 1.0);
    // A closed polygon given by its corners, filled even-odd.
    static PixelBuffer polygon(int width, int height, const double* xy, int corners, std::uint32_t rgb);

    static PixelBuffer planks(int width, int height, std::uint32_t rgb);
    static PixelBuffer steps(int width, int height, int count);
    static PixelBuffer ladder(int width, int height);
    static PixelBuffer bars(int width, int height);
    static PixelBuffer rays(int size, std::uint32_t rgb);

    static PixelBuffer ropeIcon(int size);
    static PixelBuffer keyIcon(int size);
    static PixelBuffer ticketIcon(int size);
    static PixelBuffer flagIcon(int size);
    static PixelBuffer medalIcon(int size);
};

}  // namespace tools::content
