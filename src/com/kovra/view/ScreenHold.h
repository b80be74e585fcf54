#pragma once

#include <memory>
#include <mutex>

#include "platform/io/PixelBuffer.h"

namespace platform::core {
class Event;
}
namespace platform::display {
class Bitmap;
class BitmapData;
class DisplayObject;
}  // namespace platform::display

namespace com::kovra::view {

class ViewController;

// Keeps the last picture of a screen that gives way to the next one until the next one
// shows anything. A new screen loads its library first, and a load answers a frame later
// at the earliest, so without it the player would see empty frames between the two.
//
// The picture lies on the root view's topmost layer and lets go at the end of the first
// frame after `arm()` in which any other layer shows something, or after MAX_FRAMES
// armed frames, so a screen that never comes up is not hidden behind a dead picture.
class ScreenHold {
public:
    static constexpr int MAX_FRAMES = 60;

    explicit ScreenHold(std::shared_ptr<ViewController> root);
    ~ScreenHold();
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

    // Draws the screen as it stands and shows that picture over it. While a picture is
    // held already it stays (it is what the screen shows) and waits for `arm()` again.
    void hold();
    // The old screen is gone: the next one's first picture may replace the held one.
    void arm();
    bool isHolding() const { return picture_ != nullptr; }

private:
    // A screen's worth of fresh memory, made on a worker while the first screen plays: at
    // the first change of screen it cost that frame more than drawing the screen.
    struct FirstPixels {
        std::mutex mutex;
        // Empty until made.
        platform::io::PixelBuffer pixels;
    };
    void makeFirstPixelsAhead();
    // Null when they are not made yet (or for another size): the hold makes its own.
    std::shared_ptr<platform::display::BitmapData> takeFirstPixels(int width, int height);
    void onEnterFrame(platform::core::Event& event);
    void letGo();
    bool othersShowSomething() const;
    static bool showsSomething(const platform::display::DisplayObject& object);

    std::shared_ptr<ViewController> root_;
    std::shared_ptr<platform::display::Bitmap> picture_;
    // The last picture's pixels, kept for the next one: a screen's worth of fresh memory
    // costs more than drawing the screen.
    std::shared_ptr<platform::display::BitmapData> spare_;
    std::shared_ptr<FirstPixels> firstPixels_;
    bool armed_ = false;
    int armedFrames_ = 0;
};

}  // namespace com::kovra::view
