/*
 * Extends the bitmap's frame drawing so that the base class draws first and hasDrawn goes out
 * after it, which lets a listener count on the new frame being drawn.
 */
#include "orvanta/levels/ClockAnimatedBitmap.h"

#include "com/kovra/bitmap/BitmapFrame.h"

namespace orvanta::levels {

ClockAnimatedBitmap::ClockAnimatedBitmap() : hasDrawn(std::make_unique<platform::core::Signal<>>()) {}

void ClockAnimatedBitmap::drawBitmapFrame(const com::kovra::bitmap::BitmapFrame& bitmapFrame) {
    AnimatedBitmap::drawBitmapFrame(bitmapFrame);
    if (hasDrawn) hasDrawn->dispatch();
}

void ClockAnimatedBitmap::dispose() {
    AnimatedBitmap::dispose();
    if (hasDrawn) hasDrawn->removeAll();
    hasDrawn.reset();
}

}  // namespace orvanta::levels
