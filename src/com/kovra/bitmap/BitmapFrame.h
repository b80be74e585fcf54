#pragma once

#include <memory>

#include "platform/display/BitmapData.h"

namespace platform::display {
class Bitmap;
}

namespace com::kovra::bitmap {

// One rasterised image and where it sits: its top-left corner in the rendered content's
// coordinates (rendering scale applied, always whole numbers), the scale it was drawn at
// and an optional camera point.
//
// Frames are shared: the animation library keeps them and every view showing one holds
// it (and its pixels) too, so whoever lets go last frees them.
class BitmapFrame {
public:
    BitmapFrame(std::shared_ptr<platform::display::BitmapData> bmpData, int x, int y, double zoom = -1);

    std::shared_ptr<platform::display::BitmapData> bitmapData;
    double boundsX;
    double boundsY;
    // In the clip's own unscaled units; only rasterised animations set it.
    int camX = 0;
    int camY = 0;
    // -1 when the producer kept the scale elsewhere (an animation keeps one for all its
    // frames).
    double zoom;

    // Frees the pixels at once, also for every Bitmap still showing them. Only for an
    // owner that knows nobody shows the frame any more; dropping the last reference is
    // enough otherwise. A second call does nothing.
    void dispose();

    // A smoothed bitmap of the image shown at design size where it sits: parts are
    // rasterised larger than they are drawn.
    std::shared_ptr<platform::display::Bitmap> designBitmap() const;
};

}  // namespace com::kovra::bitmap
