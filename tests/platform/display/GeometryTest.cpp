/*
 * Checks the arithmetic of the 2D matrix and the colour transform on plain values, with no display
 * objects involved. Matrices are tested by where they send points, by taking them apart and
 * rebuilding them, and by inverting them. Colour transforms are applied to packed colours with
 * alpha in the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::display::ColorTransform;
using platform::display::Matrix;
using platform::display::Point;

constexpr double kPi = std::numbers::pi;

void expectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(MatrixTest, CreateBoxScalesThenRotatesThenTranslates) {
    Matrix m;
    // The order matters: (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 22).
    // Translating before the turn would swing the offset round as well.
    m.createBox(2, 3, kPi / 2, 10, 20);
    // The x axis (scaled by 2) turns to point down, the y axis (scaled by 3) to the left.
    expectNear(m.transformPoint({1, 0}), {10, 22});
    expectNear(m.transformPoint({0, 1}), {7, 20});
    // Quarter turns come out exact, so the result stays axis-aligned.
    EXPECT_EQ(m.a, 0);
    // Compared exactly, because the cosine of the rounded kPi / 2 is a tiny nonzero number that
    // would otherwise remain here.
    EXPECT_EQ(m.d, 0);
}

TEST(MatrixTest, DecompositionRebuildsTheMatrix) {
    const Matrix cases[] = {
        Matrix(1, 0, 0, 1, 5, 6),
        Matrix(-1, 0, 0, 1, 0, 0),       // mirrored
        Matrix(2, 0.5, -0.25, 3, 1, 2),  // rotated and skewed
        Matrix(0, -2, 2, 0, 0, 0),
    };
    for (const Matrix& m : cases) {
        // Each axis keeps its own angle, which is what preserves skew: in the third matrix they
        // are about 14 and 4.8 degrees. The rebuilt matrix is compared, not the parts, since a
        // mirroring can be written as a negative scale or as a half turn.
        const Matrix rebuilt = Matrix::fromComponents(m.xScale(), m.yScale(), m.xRotation(), m.yRotation(), m.tx, m.ty);
        EXPECT_NEAR(rebuilt.a, m.a, 1e-12);
        EXPECT_NEAR(rebuilt.b, m.b, 1e-12);
        EXPECT_NEAR(rebuilt.c, m.c, 1e-12);
        EXPECT_NEAR(rebuilt.d, m.d, 1e-12);
    }
}

TEST(MatrixTest, InverseUndoesAndSingularHasNone) {
    const Matrix m(2, 1, -1, 3, 7, -4);
    const auto inverse = m.inverse();
    ASSERT_TRUE(inverse);
    // The point (3, 5) goes to (8, 14), and the inverse has to bring it back.
    expectNear(inverse->transformPoint(m.transformPoint({3, 5})), {3, 5});
    // The determinant is 1 * 4 - 2 * 2 = 0: both axes lie on one line, so no inverse exists.
    EXPECT_FALSE(Matrix(1, 2, 2, 4, 0, 0).inverse());
    Matrix singular(0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(singular.invert());
    // A failed invert() must leave the matrix as it was, its translation included.
    EXPECT_EQ(singular, Matrix(0, 0, 0, 0, 1, 1));
}

TEST(ColorTransformTest, ConcatAppliesThisThenTheSecond) {
    const ColorTransform first(0.5, 1, 1, 1, 10, 0, 0, 0);
    // Joined into one transform, red is multiplied by 0.5 * 2 = 1 and gets the offset 10 * 2 + 1 =
    // 21, which again takes 100 to 121.
    const ColorTransform second(2, 1, 1, 0.5, 1, 0, 0, 0);
    // red 100: first gives 60, the second 121; alpha 200 halves.
    EXPECT_EQ(first.then(second).apply(0xC8640000), 0x64790000u);
    EXPECT_EQ(second.apply(first.apply(0xC8640000)), 0x64790000u);
}

TEST(ColorTransformTest, ApplyClampsAndColorSetsOffsets) {
    // Red 192 doubles to 384 and is held at 255, green 1 becomes 2, and blue 2 * 2 - 300 falls
    // below zero and is held at 0.
    EXPECT_EQ(ColorTransform(2, 2, 2, 1, 0, 0, -300, 0).apply(0xFFC00102), 0xFFFF0200u);
    ColorTransform tint;
    tint.setColor(0x123456);
    EXPECT_EQ(tint.color(), 0x123456u);
    // A tint replaces the colour channels outright but leaves alpha alone, so 0x80 survives.
    EXPECT_EQ(tint.apply(0x80FFFFFF), 0x80123456u);
    EXPECT_TRUE(ColorTransform().isIdentity());
    EXPECT_TRUE(ColorTransform(1, 1, 1, 0.5).isAlphaOnly());
    EXPECT_FALSE(tint.isAlphaOnly());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
