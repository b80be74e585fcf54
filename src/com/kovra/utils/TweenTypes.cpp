/*
 * Computes eased values from the arguments alone, with no state kept between calls. The In forms
 * raise the elapsed fraction to a power, the Out forms mirror that curve so that it slows towards
 * the end, and the InOut forms join a half of each at the midpoint. Each formula divides by d, so
 * d must not be 0.
 */
#include "com/kovra/utils/TweenTypes.h"

// The operations are kept in the order of the published equations so that the values
// match them to the last bit, not only up to rounding.

namespace com::kovra::utils {

double TweenTypes::linearTween(double t, double b, double c, double d) { return c * t / d + b; }

double TweenTypes::easeInQuad(double t, double b, double c, double d) {
    t /= d;
    return c * t * t + b;
}

double TweenTypes::easeOutQuad(double t, double b, double c, double d) {
    t /= d;
    // Half way, t is 0.5 and the result is already 0.75 of the change.
    return -c * t * (t - 2) + b;
}

double TweenTypes::easeInOutQuad(double t, double b, double c, double d) {
    // Dividing by half the duration makes t run from 0 to 2, with the midpoint at 1.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    --t;
    // At the midpoint t is now 0 and this gives c / 2, just where the first half ends.
    return -c / 2 * (t * (t - 2) - 1) + b;
}

double TweenTypes::easeInCubic(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t + b;
}

double TweenTypes::easeOutCubic(double t, double b, double c, double d) {
    // t now runs from -1 to 0, and the + 1 below lifts its cube to 0 to 1.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}

double TweenTypes::easeInOutCubic(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

double TweenTypes::easeInQuart(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t + b;
}

double TweenTypes::easeOutQuart(double t, double b, double c, double d) {
    t = t / d - 1;
    // An even power loses the sign of t and falls from 1 to 0, hence the negated c and the - 1.
    return -c * (t * t * t * t - 1) + b;
}

double TweenTypes::easeInOutQuart(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}

double TweenTypes::easeInQuint(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t * t + b;
}

double TweenTypes::easeOutQuint(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}

double TweenTypes::easeInOutQuint(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

}  // namespace com::kovra::utils
