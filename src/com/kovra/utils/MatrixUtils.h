#pragma once

#include "platform/display/Matrix.h"

namespace com::kovra::utils {

// Skewing of 2D transform matrices, in place.
class MatrixUtils {
public:
    MatrixUtils() = delete;

    // Follows the matrix with a skew: the x axis turns by skewY and the y axis by skewX
    // (radians), after whatever the matrix did before.
    static void skew(platform::display::Matrix& matrix, double skewX, double skewY);
    // As skew, with the angles in degrees.
    static void skewFromDegrees(platform::display::Matrix& matrix, double skewX, double skewY);
};

}  // namespace com::kovra::utils
