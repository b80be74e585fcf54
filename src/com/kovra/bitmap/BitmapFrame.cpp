#include "com/kovra/bitmap/BitmapFrame.h"

#include <utility>

namespace com::kovra::bitmap {

BitmapFrame::BitmapFrame(std::shared_ptr<platform::display::BitmapData> bmpData, int x, int y, double zoom)
    : bitmapData(std::move(bmpData)), boundsX(x), boundsY(y), zoom(zoom) {}

void BitmapFrame::dispose() {
    if (!bitmapData) return;
    bitmapData->dispose();
    bitmapData.reset();
}

}  // namespace com::kovra::bitmap
