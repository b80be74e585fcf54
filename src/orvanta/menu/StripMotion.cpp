/*
 * Computes positions for the level strip without holding any motion itself: the caller keeps x and
 * speed and passes them in for each step.
 */
#include "orvanta/menu/StripMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Convert.h"

namespace orvanta::menu {

using platform::core::Convert;

StripMotion::StripMotion(int limitLeft, int limitRight)
    : limitLeft_(std::max(limitLeft, limitRight)), limitRight_(std::min(limitLeft, limitRight)) {}

int StripMotion::dragTo(int x, int distance) const {
    const int candidate = x + distance;
    return limitRight_ < candidate && candidate < limitLeft_ ? candidate : x;
}

StripMotion::Coast StripMotion::coast(int x, int& speed) const {
    speed = Convert::toInt32(speed / 1.12);
    // Decided before any bounce. With limits 0 and 100, x 95 and speed 20, the speed drops to 17,
    // 112 is outside, so it becomes -8 and x 87.
    const bool goesOn = std::abs(speed) >= 1;
    int candidate = x + speed;
    if (candidate > limitLeft_ || candidate < limitRight_) {
        speed = Convert::toInt32(speed * -0.5);
        // Half a step back can still land outside when the limits lie close together.
        candidate = clamp(x + speed);
    }
    return {candidate, goesOn};
}

int StripMotion::clamp(double x) const {
    return Convert::toInt32(std::clamp(x, static_cast<double>(limitRight_), static_cast<double>(limitLeft_)));
}

}  // namespace orvanta::menu
