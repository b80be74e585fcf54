/*
 * Checks that RasterisingOverFrames either makes its queued images at once or spreads them over
 * frames, and when it calls its done callback. The fixture runs a CoreLoop from a bare event
 * dispatcher, so tick() stands for one frame. Time comes from a hand-moved clock, which makes the
 * share of work per frame exact. The counters made and doneAfter record what happened.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/RasterisingOverFrames.h"
#include "com/kovra/core/CoreLoop.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::RasterisingOverFrames;
using com::kovra::core::CoreLoop;

class RasterisingOverFramesTest : public ::testing::Test {
protected:
    RasterisingOverFramesTest() {
        // The loop has to listen to the stage before tick() can reach it.
        loop.startUpdate(stage);
        errors.clear();  // the loop's own, made without the singleton's token
    }

    // Five images of 4 ms each, on a clock that only they move.
    std::shared_ptr<RasterisingOverFrames> fiveImages() {
        // Done stores the number of images made so far, so doneAfter shows both that it ran and
        // when.
        auto rasterising = std::make_shared<RasterisingOverFrames>(loop, [this] { doneAfter = made; });
        rasterising->queue().setWorkClock([this] { return now; });
        for (int i = 0; i < 5; ++i) {
            rasterising->queue().queue([this] {
                now += std::chrono::milliseconds(4);
                ++made;
            });
        }
        return rasterising;
    }

    void tick() {
        platform::core::Event event(platform::core::Event::ENTER_FRAME);
        stage.dispatchEvent(event);
    }

    // Declared before the loop because members are built in this order, and the capture must be in
    // place when the loop's constructor reports its error.
    platform::core::ErrorCapture errors;
    platform::core::EventDispatcher stage;
    CoreLoop loop{nullptr};
    std::chrono::steady_clock::time_point now;
    int made = 0;
    // -1 means done has not run, which 0 could not say, as an empty queue finishes with 0 made.
    int doneAfter = -1;
};

TEST_F(RasterisingOverFramesTest, OnAVirtualClockEverythingIsMadeAtOnce) {
    const auto rasterising = fiveImages();
    rasterising->start(false);
    EXPECT_EQ(doneAfter, 5);
    EXPECT_FALSE(rasterising->running());
    tick();
    EXPECT_EQ(made, 5);
}

// 6 ms a frame: an image is started while the share is not spent, so a frame makes two
// images, and the last frame the one left; done follows it in the same frame, once.
TEST_F(RasterisingOverFramesTest, InRealTimeEachFrameMakesItsShareAndDoneFollowsTheLastImage) {
    auto rasterising = fiveImages();
    rasterising->start(true);
    EXPECT_EQ(made, 0) << "nothing before the first frame";
    std::vector<int> madeByFrame;
    for (int frame = 0; frame < 4; ++frame) {
        tick();
        madeByFrame.push_back(made);
        if (frame < 2) {
            EXPECT_EQ(doneAfter, -1) << "frame " << frame;
        }
    }
    // The clock reads 0, then 4, both under 6, so two images start; at 8 the frame stops. The
    // fourth tick finds nothing left.
    EXPECT_EQ(madeByFrame, (std::vector<int>{2, 4, 5, 5}));
    EXPECT_EQ(doneAfter, 5);
    EXPECT_FALSE(rasterising->running());
    std::weak_ptr<RasterisingOverFrames> gone = rasterising;
    // This was the test's own reference, so expiry proves that the loop holds none.
    rasterising.reset();
    EXPECT_TRUE(gone.expired()) << "the loop let it go";
}

TEST_F(RasterisingOverFramesTest, ACancelledStartMakesNothingMoreAndNeverTellsDone) {
    auto rasterising = fiveImages();
    rasterising->start(true);
    tick();
    rasterising->cancel();
    std::weak_ptr<RasterisingOverFrames> gone = rasterising;
    rasterising.reset();
    EXPECT_TRUE(gone.expired()) << "the loop let it go";
    // Ticking after the object is gone checks that the loop no longer calls it.
    tick();
    tick();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(doneAfter, -1);
}

TEST_F(RasterisingOverFramesTest, NothingToMakeIsDoneAtOnceInRealTimeToo) {
    const auto rasterising = std::make_shared<RasterisingOverFrames>(loop, [this] { doneAfter = made; });
    rasterising->start(true);
    EXPECT_EQ(doneAfter, 0);
    EXPECT_FALSE(rasterising->running());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
