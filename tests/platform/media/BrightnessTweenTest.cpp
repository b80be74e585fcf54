/*
 * Steps brightness tweens through the frames of a headless host and reads the result back from the
 * sprite. Starting a tween sets the first value at once, and each host tick then moves it on by
 * the clock. Completion callbacks add to one counter in the fixture, so a second callback, or one
 * from a stopped tween, shows up as a wrong count.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/BrightnessTween.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::display::Sprite;
using platform::media::BrightnessTween;

// A tween on a sprite of the stage, stepped by the headless host's frames.
class BrightnessTweenTest : public ::testing::Test {
protected:
    BrightnessTweenTest() { host.stage().addChild(sprite); }

    platform::host::HeadlessHost host;
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    int completions = 0;
};

TEST_F(BrightnessTweenTest, TheValueFollowsTheClockLinearlyAndEndsExactlyOnceWithItsCallback) {
    const std::int32_t from = Clock::getTimer();
    const auto tween = BrightnessTween::start(sprite, 0.35, 0, 1, [this] { ++completions; });
    EXPECT_DOUBLE_EQ(BrightnessTween::brightness(*sprite), 0) << "black at once";
    // A frame takes the time its tick starts at.
    for (double seen = 0; seen < 350;) {
        // The time is read before the tick because the tick's frame uses that time. At 70 ms the
        // brightness must be 70 / 350 = 0.2, and the first frame at 350 ms or later ends both the
        // loop and the tween.
        seen = Clock::getTimer() - from;
        host.tick();
        if (seen < 350) {
            EXPECT_NEAR(BrightnessTween::brightness(*sprite), seen / 350, 1e-9);
            EXPECT_EQ(completions, 0);
        }
    }
    EXPECT_DOUBLE_EQ(BrightnessTween::brightness(*sprite), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->isRunning());
    host.tick(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(BrightnessTweenTest, AStoppedTweenKeepsItsValueAndANewOneStartsFromThere) {
    auto tween = BrightnessTween::start(sprite, 1, 0, 1, [this] { ++completions; });
    host.tick(10);
    const double reached = BrightnessTween::brightness(*sprite);
    ASSERT_GT(reached, 0);
    tween->stop();
    host.tick(10);
    EXPECT_DOUBLE_EQ(BrightnessTween::brightness(*sprite), reached);

    tween = BrightnessTween::start(sprite, 0.25, reached, 0, [this] { ++completions; });
    host.tick(2);
    EXPECT_LT(BrightnessTween::brightness(*sprite), reached) << "the new tween is stepped";
    host.tick(20);
    EXPECT_DOUBLE_EQ(BrightnessTween::brightness(*sprite), 0);
    EXPECT_EQ(completions, 1) << "only the second tween called back";
}

TEST_F(BrightnessTweenTest, ATweenWhoseTargetIsGoneNeverCallsBack) {
    auto tween = BrightnessTween::start(sprite, 0.1, 0, 1, [this] { ++completions; });
    host.stage().removeChild(sprite);
    // The stage let go of the sprite above, and this drops the fixture's own reference, so the
    // sprite dies here unless the tween keeps it alive.
    sprite.reset();
    host.tick(20);
    EXPECT_EQ(completions, 0);
    tween->update();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->isRunning());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
