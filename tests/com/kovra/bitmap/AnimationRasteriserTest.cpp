/*
 * Checks that drawing a clip one image per step gives the same record as BitmapUtils does in one
 * go, and that the clip is left as it was found. A table of clips, each with its expected number
 * of steps, feeds the main comparison: one build goes to BitmapUtils, a second to the rasteriser,
 * which is stepped until done and then asked for its record. The other tests drop a rasteriser
 * before its end and give one no clip at all.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/AnimationRasteriser.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapUtils.h"
#include "com/kovra/bitmap/TestClips.h"
#include "com/kovra/memory/ObjectPools.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::AnimatedBitmapData;
using com::kovra::bitmap::AnimationRasteriser;
using com::kovra::bitmap::BitmapFrame;
using com::kovra::bitmap::BitmapUtils;
using com::kovra::memory::ObjectPools;
using platform::display::MovieClip;
using test_clips::at;
using test_clips::ClipBuilder;
using test_clips::rect;

constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t BLUE = 0x0000FF;

::testing::AssertionResult sameImages(const std::vector<std::shared_ptr<BitmapFrame>>& actual,
                                      const std::vector<std::shared_ptr<BitmapFrame>>& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " images vs " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const BitmapFrame& a = *actual[i];
        const BitmapFrame& e = *expected[i];
        if (a.boundsX != e.boundsX || a.boundsY != e.boundsY || a.camX != e.camX || a.camY != e.camY) {
            return ::testing::AssertionFailure() << "image " << i << " placed differently";
        }
        // Width and height are compared beside the pixels, since a 2 by 3 and a 3 by 2 image of
        // one colour hold the same run of values.
        const auto ap = a.bitmapData->toPixelBuffer();
        const auto ep = e.bitmapData->toPixelBuffer();
        if (ap.width != ep.width || ap.height != ep.height || ap.pixels != ep.pixels) {
            return ::testing::AssertionFailure() << "image " << i << " pixels differ";
        }
    }
    return ::testing::AssertionSuccess();
}

void expectSameRecord(const AnimatedBitmapData& actual, const AnimatedBitmapData& expected) {
    EXPECT_EQ(actual.frames, expected.frames);
    EXPECT_EQ(actual.labels, expected.labels);
    EXPECT_EQ(actual.maxWidth, expected.maxWidth);
    EXPECT_EQ(actual.maxHeight, expected.maxHeight);
    EXPECT_EQ(actual.hasGlow, expected.hasGlow);
    EXPECT_EQ(actual.hasCamera, expected.hasCamera);
    EXPECT_EQ(actual.zoom, expected.zoom);
    EXPECT_TRUE(sameImages(actual.bitmapFrame, expected.bitmapFrame));
    EXPECT_TRUE(sameImages(actual.glowFrames, expected.glowFrames));
}

// build makes a fresh clip at each call, because rasterising moves a clip and the two ways
// compared must not share one.
struct Animation {
    std::string name;
    std::function<std::shared_ptr<MovieClip>()> build;
    // One a drawn image (a glow image is one more), and one more where frames that reuse
    // images end the timeline.
    int steps;
};

std::vector<Animation> animations() {
    auto nestedTimeline = ClipBuilder(3).child("", rect(3, 3, RED), {at(1, 1), at(2, 3, 5, 5)}).timeline();
    // Step counts worked out: plain has 4 images, so 4 steps. The second has 3 images up to final,
    // 2 for frames 5 and 6 and 1 step for the reusing end, so 6. With final on frame 1 there is 1
    // image and the end step, so 2.
    return {
        {"plain", [] { return ClipBuilder(4).frameMarker().build(); }, 4},
        {"final, then a segment",
         [] { return ClipBuilder(9).frameMarker().label(3, "final").label(5, "varstart").label(6, "varend").build(); },
         6},
        {"glow and hero",
         [] {
             // Frames 1 and 2 and frames 4 and 5 are drawn, each with a glow image, which makes 8.
             // The timeline ends inside the segment, so no step is added for reused images.
             return ClipBuilder(5)
                 .label(2, "final")
                 .label(4, "varstart_x")
                 .child("body", rect(10, 10, BLUE), {at(1, 5)})
                 .child("Glow", rect(16, 12, RED), {at(1, 5, -3, -1)})
                 .child("Hero", rect(0, 0, RED), {at(1, 2, 4.5, 1), at(3, 5, -7.2, 2)})
                 .build();
         },
         8},
        {"nested clip",
         [nestedTimeline] {
             return ClipBuilder(3)
                 .frameMarker()
                 .child("nested", [nestedTimeline] { return std::make_shared<MovieClip>(nestedTimeline); },
                        {at(1, 3, -4, 6)})
                 .build();
         },
         3},
        {"final on its first frame", [] { return ClipBuilder(6).frameMarker().label(1, "final").build(); }, 2},
    };
}

class AnimationRasteriserTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectPools::init(); }
};

// Whatever moves the clip between two steps (another rasterisation of it, code showing
// it elsewhere), each step draws from the frame it is at, and the record is the one-shot
// one.
TEST_F(AnimationRasteriserTest, StepByStepGivesTheOneShotRecordAnImageAStep) {
    for (const Animation& animation : animations()) {
        SCOPED_TRACE(animation.name);
        const auto reference = BitmapUtils::MCToAnimatedBitmap(animation.build(), 1.5);

        auto clip = animation.build();
        AnimationRasteriser rasteriser(clip, 1.5);
        int steps = 0;
        // The limit of 100 keeps a rasteriser that never finishes from hanging the run; the step
        // count then fails instead.
        while (!rasteriser.done() && steps < 100) {
            EXPECT_FALSE(rasteriser.takeResult()) << "no record before the end";
            rasteriser.step();
            ++steps;
            // Stands in for other code using the clip between steps: it is sent to its last frame
            // and its glow is hidden, so a step that relied on where the last one left it would
            // draw the wrong image.
            clip->gotoAndStop(clip->totalFrames());
            if (auto glow = clip->getChildByName("Glow")) glow->setVisible(false);
        }
        EXPECT_EQ(steps, animation.steps);
        const auto record = rasteriser.takeResult();
        ASSERT_TRUE(record);
        expectSameRecord(*record, *reference);
        EXPECT_FALSE(rasteriser.takeResult()) << "handed over once";
        rasteriser.step();
        EXPECT_TRUE(rasteriser.done());
    }
}

// Dropped part-way (its owner went), the rasteriser puts the clip back as a finished one
// does and lets it go; the clip stays alive while the rasteriser may still touch it.
TEST_F(AnimationRasteriserTest, DroppedPartWayItLeavesTheClipAsFoundAndLetsItGo) {
    auto clip = ClipBuilder(4)
                    .frameMarker()
                    .child("body", rect(10, 10, BLUE), {at(1, 4)})
                    .child("Glow", rect(16, 12, RED), {at(1, 4, -3, -1)})
                    .build();
    // Hidden beforehand, since a visible Glow at the end would look the same whether it was put
    // back or merely switched on.
    clip->getChildByName("Glow")->setVisible(false);
    const std::weak_ptr<MovieClip> watched = clip;
    auto rasteriser = std::make_unique<AnimationRasteriser>(clip, 2);
    for (int step = 0; step < 3; ++step) rasteriser->step();
    // Each frame costs two steps, its image and its glow, so the third step stands on frame 2 of
    // 4.
    EXPECT_EQ(clip->currentFrame(), 2) << "part-way";
    clip.reset();
    ASSERT_FALSE(watched.expired());
    rasteriser->step();

    // Taken while the rasteriser still owns the clip; after the reset nothing else would keep it
    // alive to be looked at.
    auto held = watched.lock();
    rasteriser.reset();
    EXPECT_EQ(held->currentFrame(), 1);
    EXPECT_FALSE(held->getChildByName("Glow")->visible());
    held.reset();
    EXPECT_TRUE(watched.expired()) << "the rasteriser let the clip go";
}

TEST_F(AnimationRasteriserTest, NoClipIsDoneAtOnceWithNoRecord) {
    AnimationRasteriser rasteriser(nullptr, 1);
    EXPECT_TRUE(rasteriser.done());
    rasteriser.step();
    EXPECT_FALSE(rasteriser.takeResult());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
