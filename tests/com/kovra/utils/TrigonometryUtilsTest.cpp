/*
 * Checks the direction from one position to another in degrees and the folding of an angle into
 * the range from 0 up to but not including 360. Positions may be given as Point fields or through
 * getters, and angles as numbers or text. Input without a usable value is expected to give NaN,
 * not an error or a made-up angle.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/utils/TrigonometryUtils.h"
#include "platform/display/Point.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::TrigonometryUtils;
using platform::display::Point;

// Something that exposes its position through getters, as views do.
class Located {
public:
    Located(int x, int y) : x_(x), y_(y) {}
    int x() const { return x_; }
    int y() const { return y_; }

private:
    int x_;
    int y_;
};

TEST(TrigonometryUtilsTest, AngleToPointPointsFromPointToCenter) {
    struct Case {
        Point center;
        Point point;
        double degrees;
    };
    // The values match atan2 of center minus point: for (0, 0) from (10, 0) that is atan2(0, -10),
    // or 180 and not -180. Coinciding points give 0.
    const std::vector<Case> cases = {
        {{10, 10}, {0, 0}, 45}, {{0, 0}, {10, 0}, 180}, {{0, 10}, {0, 0}, 90},  // down the screen
        {{0, 0}, {0, 10}, -90}, {{5, 5}, {5, 5}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TrigonometryUtils::angleToPoint(c.center, c.point), c.degrees)
            << "(" << c.center.x << "," << c.center.y << ") from (" << c.point.x << "," << c.point.y << ")";
    }
    EXPECT_DOUBLE_EQ(TrigonometryUtils::angleToPoint(Located(10, 10), Point(0, 0)), 45);
    EXPECT_TRUE(std::isnan(TrigonometryUtils::angleToPoint(Point(std::nan(""), 0), Point(0, 0))));
}

TEST(TrigonometryUtilsTest, NormalizeAngleIntoOneTurn) {
    struct Case {
        double angle;
        double normalized;
    };
    // Whole turns are added or removed: 725 - 720 = 5 and -725 + 1080 = 355. A full turn in either
    // direction becomes 0, never 360.
    const std::vector<Case> cases = {
        {-90, 270}, {725, 5}, {360, 0}, {-360, 0}, {0, 0}, {359.5, 359.5}, {-725, 355}, {-0.5, 359.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TrigonometryUtils::normalizeAngle(c.angle), c.normalized) << c.angle;
    EXPECT_TRUE(std::isnan(TrigonometryUtils::normalizeAngle(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(TrigonometryUtils::normalizeAngle(std::numeric_limits<double>::infinity())));
}

TEST(TrigonometryUtilsTest, NormalizeAngleOfText) {
    EXPECT_DOUBLE_EQ(TrigonometryUtils::normalizeAngle("-90"), 270);
    // Blanks around the number are accepted.
    EXPECT_DOUBLE_EQ(TrigonometryUtils::normalizeAngle(" 725 "), 5);
    EXPECT_TRUE(std::isnan(TrigonometryUtils::normalizeAngle("abc")));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
