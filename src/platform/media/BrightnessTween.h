#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/ListenerKey.h"

namespace platform::display {
class DisplayObject;
}

namespace platform::media {

// Moves the brightness of a display object (0 black, 1 its own colours) linearly over a
// time in seconds on the program's clock, updated on the object's "enterFrame". The
// target is held weakly; a tween whose target is gone stops without calling back.
class BrightnessTween : public std::enable_shared_from_this<BrightnessTween> {
public:
    using Callback = std::function<void()>;

    // Sets `from` at once and reaches `to` after `seconds`; `onComplete` runs once then.
    static std::shared_ptr<BrightnessTween> start(const std::shared_ptr<display::DisplayObject>& target, double seconds,
                                                  double from, double to, Callback onComplete = nullptr);
    ~BrightnessTween();

    // Stops where it is, without calling back.
    void stop();
    bool isRunning() const { return running_; }

    static double brightness(const display::DisplayObject& target);
    static void setBrightness(display::DisplayObject& target, double value);

    // Takes the value at the clock's present time; ends and calls back once it is over.
    void update();

private:
    BrightnessTween() = default;

    std::weak_ptr<display::DisplayObject> target_;
    std::int64_t startTime_ = 0;
    std::int64_t duration_ = 0;
    double from_ = 0;
    double to_ = 1;
    Callback onComplete_;
    core::ListenerKey listener_;
    bool running_ = false;
};

}  // namespace platform::media
