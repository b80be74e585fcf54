/*
 * Feeds the memory-growth bookkeeping hand-made readings and checks what growth it reports. A note
 * call tells which screen is up and at which frame, and a sample call gives that screen's resident
 * and heap figures. Leaving a screen for the first time starts the measurement afresh, so the
 * order of the two calls decides which readings count. Growth is taken between readings of the
 * same screen, and the heap figure comes with the name of its screen.
 */
#include "soak/ScreenPasses.h"

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

TEST(ScreenPassesTest, ReadingsCountOnlyOnceEveryScreenSeenHasBeenLeft) {
    soak::ScreenPasses screens;
    screens.note("title", 1);
    screens.sample("title", 50, 20);
    screens.note("menu", 100);  // the title left for the first time: growth counts from here
    EXPECT_EQ(screens.baselineFrame(), 100);
    screens.sample("menu", 60, 30);
    screens.note("level", 200);  // the menu's first departure: earlier readings are dropped
    screens.sample("level", 70, 40);
    screens.sample("level", 72, 41);
    screens.note("menu", 300);  // the level's first departure
    // Only these two menu readings are left to compare: 81 - 80 = 1 and 50.5 - 50 = 0.5. Measured
    // from the menu's dropped 60 and 30, growth would be 21 and 20.5.
    screens.sample("menu", 80, 50);
    screens.sample("menu", 81, 50.5);
    EXPECT_EQ(screens.baselineFrame(), 300);
    EXPECT_DOUBLE_EQ(screens.residentGrowth(), 1);
    EXPECT_DOUBLE_EQ(screens.heapGrowth(), 0.5);
    EXPECT_EQ(screens.heapGrowthScreen(), "menu");
}

TEST(ScreenPassesTest, EachScreenIsComparedWithItselfNotWithWhereTheRunEnds) {
    soak::ScreenPasses screens;
    screens.note("comic", 1);
    screens.note("title", 10);
    screens.sample("comic", 30, 10);
    screens.sample("title", 60, 40);  // more than the comic by design, not growth
    screens.sample("comic", 31, 10);
    screens.sample("title", 59, 42);
    EXPECT_DOUBLE_EQ(screens.residentGrowth(), 1);
    EXPECT_DOUBLE_EQ(screens.heapGrowth(), 2);
    EXPECT_EQ(screens.heapGrowthScreen(), "title");
}

TEST(ScreenPassesTest, BeforeAnyScreenIsLeftOrWhenMemoryFallsThereIsNoGrowth) {
    soak::ScreenPasses screens;
    screens.note("title", 1);
    screens.sample("title", 50, 20);
    screens.sample("title", 90, 60);
    EXPECT_EQ(screens.baselineFrame(), 0);
    EXPECT_DOUBLE_EQ(screens.residentGrowth(), 0);
    screens.note("menu", 5);
    screens.sample("menu", 90, 60);
    screens.sample("menu", 70, 40);
    EXPECT_DOUBLE_EQ(screens.residentGrowth(), 0);
    EXPECT_DOUBLE_EQ(screens.heapGrowth(), 0);
    EXPECT_EQ(screens.heapGrowthScreen(), "");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
