/*
 * Checks how the prize grid scrolls, as plain numbers: the limits derived from the grid's size,
 * drag steps, the glide after release and the place of the scroll handle. The y value falls as the
 * grid scrolls on, so the top limit is the larger number and the bottom limit the smaller. When
 * the two are equal nothing moves and the handle rests at the top of its track.
 */
#include "orvanta/prizes/ExtrasScroll.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::prizes::ExtrasScroll;

// Rows hold five extras. The bottom limit is the resting y less the height that overflows the
// window: 12 extras make 3 rows of 88, or 264 units, 24 more than 240, so the limit is 406. Both
// 18 and 20 extras make 4 rows and share the limit 318.
TEST(ExtrasScrollTest, TheBottomLimitBringsTheLastRowIntoTheWindowAndAGridThatFitsCannotMove) {
    struct Case {
        int count;
        int cell;
        int expectedBottom;
        bool scrolls;
    };
    // Resting at y 430 in a window of 240 units.
    const std::vector<Case> cases = {
        {12, 88, 430 - 2 * 88 + 240 - 88, true},  // 3 rows, the last one partial
        {18, 88, 430 - 3 * 88 + 240 - 88, true},  // 4 rows
        {20, 88, 430 - 4 * 88 + 240, true},       // 4 full rows
        {15, 80, 430, false},                     // 3 rows fill the window exactly
        {4, 88, 430, false},                      // one row
        {0, 88, 430, false},                      // no extras at all
        {0, 0, 430, false},                       // no tile either
    };
    for (const auto& c : cases) {
        const auto scroll = ExtrasScroll::forGrid(430, c.count, c.cell);
        EXPECT_EQ(scroll.limitTop(), 430) << c.count;
        EXPECT_EQ(scroll.limitBottom(), c.expectedBottom) << c.count << " extras in cells of " << c.cell;
        EXPECT_EQ(scroll.canScroll(), c.scrolls) << c.count;
        EXPECT_GE(scroll.interval(), 0) << c.count;
    }
}

// A step that would land exactly on a limit is dropped whole, not cut short: 330 - 12 is 318, so
// the grid stays at 330, while 330 - 11 gives 319.
TEST(ExtrasScrollTest, ADragStepLandsStrictlyInsideTheLimitsOrIsDropped) {
    const ExtrasScroll scroll(430, 318);
    struct Case {
        int y;
        int step;
        int expected;
    };
    const std::vector<Case> cases = {
        {400, -20, 380}, {400, 20, 420},  {400, 30, 400}, {400, 40, 400},
        {330, -12, 330}, {330, -11, 319}, {430, 0, 430},  {430, -1, 429},
    };
    for (const auto& c : cases) EXPECT_EQ(scroll.dragTo(c.y, c.step), c.expected) << c.y << " + " << c.step;

    const ExtrasScroll fits(430, 430);
    for (const int step : {-50, -1, 0, 1, 50}) EXPECT_EQ(fits.dragTo(430, step), 430) << step;
}

// The third argument is the signed speed at which the glide stops, half the release speed.
// Whole-number slowing takes 10 to 8, 7, 6, 5 and 4; at 5 the glide still goes on, and 4 is below
// the threshold and becomes the last step.
TEST(ExtrasScrollTest, AGlideSlowsByAnEighthAndStopsAtHalfItsReleaseSpeedOrOnALimit) {
    const ExtrasScroll scroll(430, 100);
    int y = 300;
    int speed = 10;
    std::vector<int> steps;
    for (bool goesOn = true; goesOn;) {
        const int before = y;
        const auto glide = scroll.glide(y, speed, 5);
        y = glide.y;
        goesOn = glide.goesOn;
        steps.push_back(y - before);
        // ASSERT leaves the test, and with it the loop, should the glide never end.
        ASSERT_LT(steps.size(), 20u);
    }
    EXPECT_EQ(steps, (std::vector<int>{8, 7, 6, 5, 4}));

    int still = 0;
    const auto stopped = scroll.glide(300, still, 0);
    EXPECT_EQ(stopped.y, 300);
    EXPECT_FALSE(stopped.goesOn) << "a release without movement ends the glide at once";

    int fast = 60;
    const auto atTop = scroll.glide(420, fast, 30);
    EXPECT_EQ(atTop.y, 430);
    EXPECT_FALSE(atTop.goesOn);
    int down = -60;
    const auto atBottom = scroll.glide(110, down, -30);
    EXPECT_EQ(atBottom.y, 100);
    EXPECT_FALSE(atBottom.goesOn);

    const ExtrasScroll fits(430, 430);
    for (int release : {-30, 0, 30}) {
        const auto glide = fits.glide(430, release, release / 2);
        EXPECT_EQ(glide.y, 430) << release;
        EXPECT_FALSE(glide.goesOn) << release;
    }
}

TEST(ExtrasScrollTest, TheHandleRunsFromTheTopOfItsTrackToItsEndAndStaysAtTheTopWhenNothingScrolls) {
    // The handle has 185 units of track for 112 units of grid travel: y 374 is 56 from the top,
    // half the travel, so the handle stands 92.5 down.
    const ExtrasScroll scroll(430, 318);
    EXPECT_DOUBLE_EQ(scroll.handleY(430), 451);
    EXPECT_DOUBLE_EQ(scroll.handleY(318), 451 + 185);
    EXPECT_DOUBLE_EQ(scroll.handleY(374), 451 + 92.5);
    EXPECT_DOUBLE_EQ(scroll.handleY(500), 451) << "above the top it stays at the top";
    EXPECT_DOUBLE_EQ(scroll.handleY(0), 451 + 185) << "below the end it stays at the end";

    const auto fits = ExtrasScroll::forGrid(430, 3, 88);
    for (const int y : {430, 0, 900}) {
        // A single row gives an interval of 0, where a plain ratio would divide by zero.
        EXPECT_TRUE(std::isfinite(fits.handleY(y)));
        EXPECT_DOUBLE_EQ(fits.handleY(y), 451) << y;
    }
    // Limits handed over the wrong way round are not taken as a negative interval.
    const ExtrasScroll inverted(430, 500);
    EXPECT_FALSE(inverted.canScroll());
    EXPECT_DOUBLE_EQ(inverted.handleY(460), 451);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
