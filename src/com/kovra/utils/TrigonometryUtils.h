#pragma once

#include <cmath>
#include <numbers>
#include <string_view>

namespace com::kovra::utils {

// Angles in degrees on a screen whose y grows downwards (positive angles turn clockwise).
class TrigonometryUtils {
public:
    TrigonometryUtils() = delete;

    // The direction of the vector from `point` to `center`, from -180 to 180 degrees.
    // Takes anything with x and y, as fields (points) or as getters (views).
    template <class Center, class Target>
    static double angleToPoint(const Center& center, const Target& point) {
        return std::atan2(coordinateY(center) - coordinateY(point), coordinateX(center) - coordinateX(point)) * 180 /
               std::numbers::pi;
    }

    // Into [0, 360): the remainder keeps the angle's sign and a negative one is turned up.
    static double normalizeAngle(double angle);
    // The text is read as a number first; text that is not a number gives NaN.
    static double normalizeAngle(std::string_view angle);

private:
    template <class P>
    static double coordinateX(const P& p) {
        if constexpr (requires { p.x(); }) {
            return static_cast<double>(p.x());
        } else {
            return static_cast<double>(p.x);
        }
    }
    template <class P>
    static double coordinateY(const P& p) {
        if constexpr (requires { p.y(); }) {
            return static_cast<double>(p.y());
        } else {
            return static_cast<double>(p.y);
        }
    }
};

}  // namespace com::kovra::utils
