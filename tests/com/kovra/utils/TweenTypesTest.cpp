#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/utils/TweenTypes.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::TweenTypes;

struct Curve {
    const char* name;
    TweenTypes::Function function;
    double quarter;  // value at t = d/4 for b = 10, c = 100
};

// Quarter-way values worked out by hand from each curve's shape: in-curves rise as the
// power of t/d, out-curves as one minus the power of the remaining part, and in-out
// curves as half the in-curve of twice t/d.
const std::vector<Curve> kCurves = {
    {"linearTween", &TweenTypes::linearTween, 35},
    {"easeInQuad", &TweenTypes::easeInQuad, 16.25},
    {"easeOutQuad", &TweenTypes::easeOutQuad, 53.75},
    {"easeInOutQuad", &TweenTypes::easeInOutQuad, 22.5},
    {"easeInCubic", &TweenTypes::easeInCubic, 11.5625},
    {"easeOutCubic", &TweenTypes::easeOutCubic, 67.8125},
    {"easeInOutCubic", &TweenTypes::easeInOutCubic, 16.25},
    {"easeInQuart", &TweenTypes::easeInQuart, 10.390625},
    {"easeOutQuart", &TweenTypes::easeOutQuart, 78.359375},
    {"easeInOutQuart", &TweenTypes::easeInOutQuart, 13.125},
    {"easeInQuint", &TweenTypes::easeInQuint, 10.09765625},
    {"easeOutQuint", &TweenTypes::easeOutQuint, 86.26953125},
    {"easeInOutQuint", &TweenTypes::easeInOutQuint, 11.5625},
};

TEST(TweenTypesTest, EveryCurveStartsAtBEndsAtBPlusCAndHasItsShape) {
    for (const auto& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        EXPECT_DOUBLE_EQ(curve.function(0, 10, 100, 8), 10);
        EXPECT_DOUBLE_EQ(curve.function(8, 10, 100, 8), 110);
        EXPECT_DOUBLE_EQ(curve.function(2, 10, 100, 8), curve.quarter);
        EXPECT_DOUBLE_EQ(curve.function(0, -5, -20, 3), -5);
        EXPECT_DOUBLE_EQ(curve.function(3, -5, -20, 3), -25);
    }
}

TEST(TweenTypesTest, InOutCurvesAreHalfwayAtHalfTimeAndSymmetric) {
    for (const auto& curve : kCurves) {
        const std::string name = curve.name;
        if (name.find("InOut") == std::string::npos) continue;
        SCOPED_TRACE(name);
        EXPECT_DOUBLE_EQ(curve.function(4, 10, 100, 8), 60);
        EXPECT_DOUBLE_EQ(curve.function(5, 0, 1, 10), 0.5);
        // The second half mirrors the first.
        EXPECT_DOUBLE_EQ(curve.function(6, 10, 100, 8), 120 - curve.quarter);
    }
}

TEST(TweenTypesTest, TimeOutsideTheDurationExtrapolates) {
    EXPECT_DOUBLE_EQ(TweenTypes::linearTween(16, 10, 100, 8), 210);
    EXPECT_DOUBLE_EQ(TweenTypes::easeOutQuad(16, 10, 100, 8), 10);
    EXPECT_DOUBLE_EQ(TweenTypes::easeInQuad(-8, 10, 100, 8), 110);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
