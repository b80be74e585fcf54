#pragma once

#include <memory>

#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace orvanta::levels {

class ClockAnimatedBitmap;

// The clock shown over a full-screen modal background while the first scene of a place
// loads and makes its material. It shows the loading's progress: each frameUpdate moves
// the hand on (to the position rounded half up, held at the last picture) and ends in one
// hasMoved, sent when the picture has drawn the new position, or at once when there is
// no picture to draw, so that the loading it paces never stalls.
class ClockWait {
public:
    static constexpr const char* ANIMATION = "waitClock_bmp";

    ClockWait();
    ClockWait(const ClockWait&) = delete;
    ClockWait& operator=(const ClockWait&) = delete;

    // On the interface layer, centred, over the modal background.
    void show();
    // Off screen for good: the picture is disposed and the listeners go.
    void hide();
    // Moves the clock on by `value` frames and answers with hasMoved.
    void frameUpdate(double value);

    // How far the loading has moved the clock, from 1.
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
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
