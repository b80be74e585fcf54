#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/io/PixelBuffer.h"

namespace com::kovra::bitmap {

// Transparent images whose sizes are known before they are drawn into, made on a worker
// ahead of their drawing. On some machines the fresh pages of a new image cost the thread
// that first touches them more than the drawing, and a scene's return draws megabytes of
// images within one frame. An image taken here is the one the drawer would have made.
class BlankImages {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    BlankImages() = delete;

    // Makes images of these sizes on a worker, in place of those prepared before and not
    // taken.
    static void prepare(std::vector<Size> sizes);
    // A prepared image of that size once it is made, taken once; none otherwise.
    static std::optional<platform::io::PixelBuffer> take(int width, int height);
    // How many are made and not taken (tests wait on it for the worker).
    static std::size_t ready();
    // Lets go of those not taken, and of those still to be made.
    static void clear();
};

}  // namespace com::kovra::bitmap
