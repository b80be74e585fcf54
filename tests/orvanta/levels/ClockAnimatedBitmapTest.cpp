/*
 * Counts how often a clock clip signals a frame it has drawn, through a listener on hasDrawn that
 * raises draws. SetUp() loads a four-frame clip before registering it as a level animation, and
 * setAnimation() then asks for it by name. TearDown() disposes the clock even after a test has
 * done so.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/levels/ClockAnimatedBitmap.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::memory::ObjectPools;
using orvanta::levels::ClockAnimatedBitmap;

constexpr const char* CLOCK = "cab_clock";

class ClockAnimatedBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_library::loadPermanent("clockanimatedbitmap_test",
                                                {test_library::symbol(CLOCK, 4, {test_library::frameMarker(4)})}));
        ObjectPools::init();
        BitmapLibrary::getInstance().addLevelAnimations({CLOCK}, {}, 1);
    }
    void TearDown() override {
        clock->dispose();
        BitmapLibrary::getInstance().clearAllLevelAnimations();
    }

    std::shared_ptr<ClockAnimatedBitmap> clock = std::make_shared<ClockAnimatedBitmap>();
    int draws = 0;
};

TEST_F(ClockAnimatedBitmapTest, EveryFrameItShowsIsAnnouncedOnce) {
    clock->hasDrawn->add([this] { ++draws; });
    clock->setAnimation(CLOCK);
    EXPECT_EQ(draws, 1) << "frame 1 is shown at once";
    clock->gotoAndStop(3);
    EXPECT_EQ(draws, 2);
    clock->play();
    EXPECT_EQ(draws, 3) << "playing draws the current frame";
    // From frame 3 the two updates show 4 and then 1, each signalled once, which takes draws from
    // 3 to 5.
    clock->update();
    clock->update();
    EXPECT_EQ(clock->currentFrame(), 1) << "round past the last";
    EXPECT_EQ(draws, 5);
    clock->stop();
    clock->update();
    EXPECT_EQ(draws, 5) << "nothing drawn, nothing said";
}

TEST_F(ClockAnimatedBitmapTest, DisposedItDropsTheSignalAndStillShowsAFrame) {
    clock->hasDrawn->add([this] { ++draws; });
    clock->setAnimation(CLOCK);
    clock->dispose();
    // The listener goes with the signal: draws stays at 1, from the first setAnimation(), although
    // two more frames are shown below.
    EXPECT_EQ(clock->hasDrawn, nullptr);

    // Set up again after its disposal, it draws with no one to tell.
    clock->setAnimation(CLOCK);
    clock->gotoAndStop(2);
    EXPECT_EQ(clock->currentFrame(), 2);
    EXPECT_EQ(draws, 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
