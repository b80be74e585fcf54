#pragma once

namespace com::kovra::utils {

// The easing equations of the frame tweens, in their classic published form. Each takes
// t the elapsed time, b the start value, c the change (end minus start), d the duration,
// and answers the value at t. Nothing clamps t: outside 0 to d the curve extrapolates.
class TweenTypes {
public:
    using Function = double (*)(double t, double b, double c, double d);

    TweenTypes() = delete;

    static double linearTween(double t, double b, double c, double d);
    static double easeInQuad(double t, double b, double c, double d);
    static double easeOutQuad(double t, double b, double c, double d);
    static double easeInOutQuad(double t, double b, double c, double d);
    static double easeInCubic(double t, double b, double c, double d);
    static double easeOutCubic(double t, double b, double c, double d);
    static double easeInOutCubic(double t, double b, double c, double d);
    static double easeInQuart(double t, double b, double c, double d);
    static double easeOutQuart(double t, double b, double c, double d);
    static double easeInOutQuart(double t, double b, double c, double d);
    static double easeInQuint(double t, double b, double c, double d);
    static double easeOutQuint(double t, double b, double c, double d);
    static double easeInOutQuint(double t, double b, double c, double d);
};

}  // namespace com::kovra::utils
