/*
 * Fades a display object by rewriting its colour transform on each ENTER_FRAME event. The listener
 * that start() adds calls update(), which works the value out from the clock time elapsed and not
 * from a count of frames, so a low frame rate makes the fade coarser but not longer. A fade that
 * reaches its end goes through stop(), which removes the listener and with it the reference that
 * kept the tween alive.
 */
#include "platform/media/BrightnessTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/DisplayObject.h"

namespace platform::media {

// Without a target the returned tween never runs, and onComplete is dropped uncalled.
std::shared_ptr<BrightnessTween> BrightnessTween::start(const std::shared_ptr<display::DisplayObject>& target,
                                                        double seconds, double from, double to, Callback onComplete) {
    std::shared_ptr<BrightnessTween> tween(new BrightnessTween());
    if (target == nullptr) return tween;
    tween->target_ = target;
    tween->startTime_ = core::Clock::getTimer();
    // Whole milliseconds: 0.25 gives 250. Zero, negative or non-finite seconds give 0, and the
    // first update then goes straight to the end.
    tween->duration_ = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 1000) : 0;
    tween->from_ = from;
    tween->to_ = to;
    tween->onComplete_ = std::move(onComplete);
    tween->running_ = true;
    setBrightness(*target, from);
    // The listener keeps the tween alive while it runs; the tween holds its target weakly.
    tween->listener_ = target->addEventListener(core::Event::ENTER_FRAME, [tween](core::Event&) { tween->update(); });
    return tween;
}

BrightnessTween::~BrightnessTween() = default;

void BrightnessTween::stop() {
    if (!running_) return;
    running_ = false;
    onComplete_ = nullptr;
    const auto target = target_.lock();
    // The listener holds this tween: keep it alive until the removal is done.
    const auto keep = shared_from_this();
    if (target != nullptr) target->removeEventListener(core::Event::ENTER_FRAME, listener_);
}

void BrightnessTween::update() {
    if (!running_) return;
    const auto target = target_.lock();
    if (target == nullptr) {
        running_ = false;
        onComplete_ = nullptr;
        return;
    }
    const std::int64_t elapsed = core::Clock::getTimer() - startTime_;
    if (elapsed < duration_) {
        // From 1 to 0 over 1000 ms, 250 ms in: 1 + (0 - 1) * 250 / 1000 = 0.75. A duration of 0
        // never gets here, so nothing is divided by it.
        setBrightness(*target, from_ + (to_ - from_) * static_cast<double>(elapsed) / static_cast<double>(duration_));
        return;
    }
    setBrightness(*target, to_);
    // Taken out before stop(), which clears onComplete_, and called last, when this tween no
    // longer runs.
    Callback done = std::move(onComplete_);
    stop();
    if (done) done();
}

double BrightnessTween::brightness(const display::DisplayObject& target) {
    return target.colorTransform().redMultiplier;
}

void BrightnessTween::setBrightness(display::DisplayObject& target, double value) {
    // A value that is not finite counts as full brightness.
    const double level = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 1.0;
    display::ColorTransform transform = target.colorTransform();
    transform.redMultiplier = transform.greenMultiplier = transform.blueMultiplier = level;
    transform.redOffset = transform.greenOffset = transform.blueOffset = 0;
    target.setColorTransform(transform);
}

}  // namespace platform::media
