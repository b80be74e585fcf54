/*
 * Multiplies a matrix in place by a skew built from two angles, translation included.
 */
#include "com/kovra/utils/MatrixUtils.h"

#include <cmath>
#include <numbers>

namespace com::kovra::utils {

void MatrixUtils::skew(platform::display::Matrix& matrix, double skewX, double skewY) {
    const double sx = std::sin(skewX);
    const double cx = std::cos(skewX);
    const double sy = std::sin(skewY);
    const double cy = std::cos(skewY);
    // Copied first because each new value mixes two old ones: b still needs the old a.
    const platform::display::Matrix m = matrix;
    matrix.a = cy * m.a - sx * m.b;
    matrix.b = sy * m.a + cx * m.b;
    matrix.c = cy * m.c - sx * m.d;
    matrix.d = sy * m.c + cx * m.d;
    matrix.tx = cy * m.tx - sx * m.ty;
    matrix.ty = sy * m.tx + cx * m.ty;
}

void MatrixUtils::skewFromDegrees(platform::display::Matrix& matrix, double skewX, double skewY) {
    // For example, 90 / 360 * 2 * pi gives pi / 2.
    skew(matrix, skewX / 360 * 2 * std::numbers::pi, skewY / 360 * 2 * std::numbers::pi);
}

}  // namespace com::kovra::utils
