#include "orvanta/prizes/RobotState.h"

#include <vector>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::prizes::RobotState;

TEST(RobotStateTest, TheRobotStandsAtSevenEighthsUnlessItWouldNotFitBesideTheBackButton) {
    struct Case {
        int width;
        int unit;
        double back;
        double robot;
        double scale;
        double expected;
    };
    const std::vector<Case> cases = {
        // 37.5 + 105 + 712.5 = 855 fits 1334: seven eighths of the width.
        {1334, 75, 105, 712.5, 0.7125, 1334 * 0.875},
        // Exactly the width still fits.
        {1000, 80, 160, 800, 0.8, 875},
        // One pixel more: centred, the right edge 20 robot units further.
        {1000, 80, 161, 800, 0.8, 1000 - (1000 - 800) * 0.5 + 0.8 * 20},
        // A robot as wide as a narrow screen is centred too.
        {1024, 76, 106, 900, 0.9, 1024 - (1024 - 900) * 0.5 + 0.9 * 20},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RobotState::robotX(c.width, c.unit, c.back, c.robot, c.scale), c.expected) << c.width;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
