/*
 * Checks the arithmetic that moves the level strip between two limits, without a display: drag
 * steps, the coast after release and clamping. The motion objects are const, so position and speed
 * live with the caller, and a coast step both returns the new position and lowers the caller's
 * speed. The last test covers the entry on which the ship stands.
 */
#include "orvanta/menu/StripMotion.h"

#include <vector>

#include <gtest/gtest.h>

#include "orvanta/menu/LevelsSelection.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::menu::LevelsSelection;
using orvanta::menu::StripMotion;

// The loop never changes speed itself; coast lowers it through the argument. The cap of 100 steps
// keeps a coast that never ends from hanging the test.
std::vector<int> coastFrom(const StripMotion& motion, int x, int speed) {
    std::vector<int> positions;
    for (bool goesOn = true; goesOn && positions.size() < 100;) {
        const auto step = motion.coast(x, speed);
        x = step.x;
        goesOn = step.goesOn;
        positions.push_back(x);
    }
    return positions;
}

// Speeds are cut to whole numbers: 40 / 1.12 gives 35, then 31, 27 and so on down to 0. From 660,
// speed 20 slows to 17 and would reach 677, past 667, so the strip turns back by half of 17, cut
// to 8, and lands on 652.
TEST(StripMotionTest, ACoastSlowsByOneAndTwelveHundredthsAndTurnsBackAtHalfSpeedFromALimit) {
    const struct {
        int x;
        int speed;
        int limitLeft;
        std::vector<int> positions;
    } cases[] = {
        {300,
         40,
         10000,
         {335, 366, 393, 417, 438, 456, 472, 486, 498, 508, 516, 523, 529, 534, 538, 541, 543, 544, 544}},
        {660, 20, 667, {652, 645, 639, 634, 630, 627, 625, 624, 624}},
        // A finger that stopped before it lifted: no motion, and the coast ends at once.
        {300, 0, 10000, {300}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coastFrom(StripMotion(c.limitLeft, -10000), c.x, c.speed), c.positions) << "from " << c.x;
    }
}

TEST(StripMotionTest, ADragStepThatReachesALimitIsRefusedWhileACoastMayEndOnIt) {
    const StripMotion motion(667, -800);
    EXPECT_EQ(motion.dragTo(600, 66), 666);
    EXPECT_EQ(motion.dragTo(600, 67), 600);
    EXPECT_EQ(motion.dragTo(-700, -100), -700);
    int speed = 75;  // 66 after the slowing: exactly on the limit
    EXPECT_EQ(motion.coast(601, speed).x, 667);
}

// Fewer than two entries: the limits meet and nothing moves the strip off its place.
TEST(StripMotionTest, LimitsGivenInEitherOrderOrEqualKeepTheStripInside) {
    const StripMotion still(667, 667);
    EXPECT_EQ(still.dragTo(667, 40), 667);
    int speed = 50;
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(still.coast(667, speed).x, 667);
    const StripMotion swapped(-800, 667);
    EXPECT_EQ(swapped.limitLeft(), 667);
    EXPECT_EQ(swapped.limitRight(), -800);
    EXPECT_EQ(swapped.clamp(5000), 667);
    EXPECT_EQ(swapped.clamp(-5000), -800);
}

// A count below the number of entries is the position itself. From there on the last entry holds,
// 9 of 5 giving 4, and no entries give 0 rather than -1. A full set of 45 is a case apart and
// expects 37, not 44.
TEST(StripMotionTest, TheShipStandsOnTheNextEntryOrTheLastOneWhenAllAreCompleted) {
    const struct {
        int count;
        int entries;
        int position;
    } cases[] = {
        {0, 5, 0}, {3, 5, 3}, {5, 5, 4}, {9, 5, 4}, {40, 45, 40}, {45, 45, 37}, {0, 1, 0}, {3, 1, 0}, {2, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelsSelection::shipPosition(c.count, c.entries), c.position)
            << c.count << " completed of " << c.entries;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
