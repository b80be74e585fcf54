#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "com/kovra/utils/TweenTypes.h"
#include "platform/core/NumericProperties.h"

namespace com::kovra::utils {

// Moves one numeric property of one target over a number of frames, counted by the
// owner's calls to update(); or only computes a value over them.
//
// Counting rules owners build on: the first update writes the start value (t = 0); the
// last writing update is update number `duration`, at t = duration - 1, so the exact end
// value is never written (currentValue answers it once the count is reached). From then
// on every update calls the completion callback until the owner stops updating.
//
// The target is held weakly: a tween does not keep a display object or a sound alive,
// and writes nothing once its target is gone.
class Tween {
public:
    using Easing = TweenTypes::Function;
    using Callback = std::function<void()>;

    Tween() = default;

    // Starts from the target's present value of `property` (NaN when it has none). The
    // easing defaults to easeOutQuad. May be called at any time, also while running.
    void addTween(std::weak_ptr<platform::core::NumericProperties> p_scope, int duration, std::string_view property,
                  double finalValue, Callback p_onComplete = nullptr, Easing type = nullptr, int delay = 0);
    // Computes values only; the target and property of an earlier addTween stay.
    void addCalculation(int duration, double startValue, double finalValue, Callback p_onComplete = nullptr,
                        Easing type = nullptr, int delay = 0);
    // One frame: write the value at the counter while below the duration, otherwise call
    // the callback; the counter goes up either way. The callback may restart or dispose
    // this tween, but must not destroy it.
    void update();
    // The running tween goes on writing to the new target.
    void changeScope(std::weak_ptr<platform::core::NumericProperties> scope);
    // The eased value at the counter while below the duration, else the end value.
    double currentValue() const;
    // Forgets the easing, the target and the callback; a new start sets everything again.
    void dispose();

private:
    double calculateCurrentValue() const;
    void start(int duration, double startValue, double finalValue, Callback onComplete, Easing type, int delay);

    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    int timeStart_ = 0;
    int timeComplete_ = 0;
    int duration_ = 0;
    std::weak_ptr<platform::core::NumericProperties> scope_;
    Callback onComplete_;
    int cTime_ = 0;
    std::string property_;
    double valueStart_ = kNaN;
    double valueComplete_ = kNaN;
    Easing easeType_ = nullptr;
    // Bumped by every start and dispose: tells update() whether its callback replaced or
    // dropped the callback it was running.
    unsigned generation_ = 0;
};

}  // namespace com::kovra::utils
