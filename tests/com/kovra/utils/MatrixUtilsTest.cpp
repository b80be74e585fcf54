/*
 * Checks that MatrixUtils::skew and skewFromDegrees change a Matrix in place as appending a skew
 * matrix would. The expected results come from three sides: a table worked out by hand, a concat
 * with an explicitly built matrix, and the radian call as reference for the degree call. All
 * comparisons go through one helper with a small tolerance.
 */
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/utils/MatrixUtils.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::MatrixUtils;
using platform::display::Matrix;

constexpr double kPi = std::numbers::pi;

// The tolerance is needed because cos(kPi / 2) comes out near 6e-17 and not as 0, so the table's
// whole numbers cannot be matched bit for bit.
void expectMatrixNear(const Matrix& actual, const Matrix& expected) {
    EXPECT_NEAR(actual.a, expected.a, 1e-12);
    EXPECT_NEAR(actual.b, expected.b, 1e-12);
    EXPECT_NEAR(actual.c, expected.c, 1e-12);
    EXPECT_NEAR(actual.d, expected.d, 1e-12);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-12);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-12);
}

TEST(MatrixUtilsTest, SkewTable) {
    struct Case {
        Matrix before;
        double skewX, skewY;
        Matrix after;
    };
    // In the last row the skew matrix is (1, 0, -1, 0), so tx = 5 * 1 + 7 * -1 = -2 and ty = 5 * 0
    // + 7 * 0 = 0.
    const std::vector<Case> cases = {
        {Matrix(), 0, kPi / 2, Matrix(0, 1, 0, 1, 0, 0)},
        {Matrix(), kPi / 2, 0, Matrix(1, 0, -1, 0, 0, 0)},
        {Matrix(2, 3, 4, 5, 6, 7), 0, 0, Matrix(2, 3, 4, 5, 6, 7)},
        // The translation is skewed as well: the skew comes after the matrix.
        {Matrix(2, 0, 0, 3, 5, 7), kPi / 2, 0, Matrix(2, 0, -3, 0, -2, 0)},
    };
    for (const auto& c : cases) {
        Matrix m = c.before;
        MatrixUtils::skew(m, c.skewX, c.skewY);
        expectMatrixNear(m, c.after);
    }
}

TEST(MatrixUtilsTest, SkewIsTheMatrixFollowedByTheSkewMatrix) {
    const double skewX = 0.3;
    const double skewY = -0.7;
    Matrix skewed(1, 2, 3, 4, 5, 6);
    MatrixUtils::skew(skewed, skewX, skewY);
    Matrix concatenated(1, 2, 3, 4, 5, 6);
    concatenated.concat(Matrix(std::cos(skewY), std::sin(skewY), -std::sin(skewX), std::cos(skewX), 0, 0));
    expectMatrixNear(skewed, concatenated);
}

TEST(MatrixUtilsTest, SkewFromDegreesMatchesRadians) {
    Matrix degrees(1, 2, 3, 4, 5, 6);
    Matrix radians = degrees;
    MatrixUtils::skewFromDegrees(degrees, 90, 0);
    MatrixUtils::skew(radians, kPi / 2, 0);
    expectMatrixNear(degrees, radians);

    // Both matrices carry on from the first skew, so a difference there would show up here too.
    MatrixUtils::skewFromDegrees(degrees, -30, 45);
    MatrixUtils::skew(radians, -kPi / 6, kPi / 4);
    expectMatrixNear(degrees, radians);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
