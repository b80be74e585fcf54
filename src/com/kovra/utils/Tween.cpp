/*
 * Runs a tween counted in frames. addTween and addCalculation load it through start(), update()
 * writes a value or runs the callback and then advances the counter, and currentValue() computes
 * from the same state without advancing it. A callback may restart or dispose the tween because
 * generation_ shows update() that this happened.
 */
#include "com/kovra/utils/Tween.h"

#include <utility>

namespace com::kovra::utils {

void Tween::addTween(std::weak_ptr<platform::core::NumericProperties> p_scope, int duration, std::string_view property,
                     double finalValue, Callback p_onComplete, Easing type, int delay) {
    scope_ = std::move(p_scope);
    property_.assign(property);
    const std::shared_ptr<platform::core::NumericProperties> target = scope_.lock();
    // Read once: the curve is measured from this value, so later writes to the property by others
    // do not bend it.
    const double startValue = target != nullptr ? target->getNumericProperty(property_) : kNaN;
    start(duration, startValue, finalValue, std::move(p_onComplete), type, delay);
}

void Tween::addCalculation(int duration, double startValue, double finalValue, Callback p_onComplete, Easing type,
                           int delay) {
    start(duration, startValue, finalValue, std::move(p_onComplete), type, delay);
}

void Tween::start(int duration, double startValue, double finalValue, Callback onComplete, Easing type, int delay) {
    timeStart_ = delay;
    timeComplete_ = duration;
    duration_ = duration;
    onComplete_ = std::move(onComplete);
    easeType_ = type != nullptr ? type : &TweenTypes::easeOutQuad;
    cTime_ = 0;
    valueStart_ = startValue;
    valueComplete_ = finalValue;
    ++generation_;
}

void Tween::update() {
    if (cTime_ < duration_) {
        if (const auto target = scope_.lock()) target->setNumericProperty(property_, calculateCurrentValue());
    } else if (onComplete_) {
        // Run from a local so that the callback may replace or drop this tween's callback
        // while it runs; it is put back only when it was left alone.
        struct Restore {
            Tween& tween;
            Callback callback;
            unsigned generation;
            // Being a destructor, this also puts the callback back when it throws.
            ~Restore() {
                if (tween.generation_ == generation) tween.onComplete_ = std::move(callback);
            }
        } running{*this, std::move(onComplete_), generation_};
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        onComplete_ = nullptr;
        running.callback();
    }
    ++cTime_;
}

void Tween::changeScope(std::weak_ptr<platform::core::NumericProperties> scope) { scope_ = std::move(scope); }

double Tween::currentValue() const { return cTime_ < duration_ ? calculateCurrentValue() : valueComplete_; }

double Tween::calculateCurrentValue() const {
    // dispose() leaves the counter and duration alone, so currentValue() can still get here after
    // it.
    if (easeType_ == nullptr) return kNaN;
    // From 0 to 100 over 10 frames without delay, the default easing gives 99 at count 9, the last
    // one written.
    return easeType_(cTime_ - timeStart_, valueStart_, valueComplete_ - valueStart_, timeComplete_ - timeStart_);
}

void Tween::dispose() {
    easeType_ = nullptr;
    scope_.reset();
    onComplete_ = nullptr;
    ++generation_;
}

}  // namespace com::kovra::utils
