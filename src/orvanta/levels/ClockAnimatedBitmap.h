#pragma once

#include <memory>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "platform/core/Signal.h"

namespace orvanta::levels {

// The waiting clock's picture: an animated bitmap that says so each time it has drawn a
// frame.
class ClockAnimatedBitmap : public com::kovra::bitmap::AnimatedBitmap {
public:
    ClockAnimatedBitmap();

    // The base disposal, then the listeners go and the signal is dropped.
    void dispose() override;

    // Null once disposed.
    std::unique_ptr<platform::core::Signal<>> hasDrawn;

protected:
    void drawBitmapFrame(const com::kovra::bitmap::BitmapFrame& bitmapFrame) override;
};

}  // namespace orvanta::levels
