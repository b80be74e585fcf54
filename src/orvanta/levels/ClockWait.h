#pragma once

#include <memory>

#include "platform/core/Signal.h"

namespace orvanta::levels {

class ClockAnimatedBitmap;

// The clock shown over a full-screen modal background while the first scene of a place
// loads and makes its material. Its hand turns one picture every frame (animate()), also
// while the loading waits for files, so that the wait never looks frozen. Each
// frameUpdate moves the loading's count on and ends in exactly one hasMoved, also when
// the animation is missing, so that the loading it paces never stalls.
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
    // Counts the loading on by `value` and answers with hasMoved.
    void frameUpdate(double value);
    // The next picture, round to the first after the last; once a frame while shown.
    void animate();

    // How far the loading has moved the clock, from 1.
    double currentFrame() const { return currentFrame_; }
    // The frame the picture shows; 0 without a picture.
    int shownFrame() const;
    bool isShown() const { return shown_; }
    const std::shared_ptr<ClockAnimatedBitmap>& clock() const { return clock_; }

    // Null once hidden.
    std::unique_ptr<platform::core::Signal<>> hasMoved;

private:
    std::shared_ptr<ClockAnimatedBitmap> clock_;
    double currentFrame_ = 1;
    bool shown_ = false;
};

}  // namespace orvanta::levels
