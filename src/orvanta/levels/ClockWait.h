#pragma once

#include <memory>

#include "platform/core/Signal.h"

namespace orvanta::levels {

class ClockAnimatedBitmap;

// The clock shown over a full-screen modal background while the first scene of a place
// makes its material. Each frameUpdate moves it on and ends in exactly one hasMoved, also
// when its animation is missing, so that the loading it paces never stalls.
class ClockWait {
public:
    static constexpr const char* ANIMATION = "waitClock_bmp";

    ClockWait();
    ~ClockWait();
    ClockWait(const ClockWait&) = delete;
    ClockWait& operator=(const ClockWait&) = delete;

    // On the interface layer, centred, over the modal background.
    void show();
    // Off screen for good: the picture is disposed and the listeners go.
    void hide();
    // Moves the clock on by `value` frames (rounded half up, held at its last frame).
    void frameUpdate(double value);

    double currentFrame() const { return currentFrame_; }
    // The frame the picture shows; 0 without a picture.
    int shownFrame() const;
    bool isShown() const { return shown_; }
    const std::shared_ptr<ClockAnimatedBitmap>& clock() const { return clock_; }

    // Null once hidden.
    std::unique_ptr<platform::core::Signal<>> hasMoved;

private:
    void onDrawn();

    std::shared_ptr<ClockAnimatedBitmap> clock_;
    double currentFrame_ = 1;
    bool shown_ = false;
    bool moved_ = false;
};

}  // namespace orvanta::levels
