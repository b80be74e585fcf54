#include "com/kovra/bitmap/BitmapFrame.h"

#include <utility>

#include "platform/display/Bitmap.h"

namespace com::kovra::bitmap {

BitmapFrame::BitmapFrame(std::shared_ptr<platform::display::BitmapData> bmpData, int x, int y, double zoom)
    : bitmapData(std::move(bmpData)), boundsX(x), boundsY(y), zoom(zoom) {}

void BitmapFrame::dispose() {
    if (!bitmapData) return;
    bitmapData->dispose();
    bitmapData.reset();
}

std::shared_ptr<platform::display::Bitmap> BitmapFrame::designBitmap() const {
    auto bitmap =
        std::make_shared<platform::display::Bitmap>(bitmapData, platform::display::PixelSnapping::Never, true);
    // A part always carries the scale it was drawn at; anything else shows it as drawn.
    const double scale = zoom > 0 ? zoom : 1;
    bitmap->setScaleX(1 / scale);
    bitmap->setScaleY(1 / scale);
    bitmap->setX(boundsX / scale);
    bitmap->setY(boundsY / scale);
    return bitmap;
}

}  // namespace com::kovra::bitmap
