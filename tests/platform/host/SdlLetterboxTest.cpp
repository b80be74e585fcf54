#include <gtest/gtest.h>

#include "platform/host/FramePacer.h"
#include "platform/host/Letterbox.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::host::FramePacer;
using platform::host::Letterbox;

TEST(SdlLetterboxTest, ThePictureFitsWithItsAspectAndInputGoesThroughTheSameScale) {
    struct Case {
        int windowW, windowH, outputW, outputH;
        int x, y, w, h;
    };
    // A 1334 x 750 stage.
    const Case cases[] = {
        {667, 375, 667, 375, 0, 0, 667, 375},       // same aspect, half size
        {1000, 375, 1000, 375, 166, 0, 667, 375},   // bars left and right
        {667, 600, 667, 600, 0, 112, 667, 375},     // bars top and bottom
        {667, 375, 1334, 750, 0, 0, 1334, 750},     // HiDPI: two pixels a point
        {1000, 375, 2000, 750, 333, 0, 1334, 750},  // HiDPI with bars
    };
    for (const Case& c : cases) {
        const Letterbox box(1334, 750, c.windowW, c.windowH, c.outputW, c.outputH);
        EXPECT_EQ(box.x(), c.x);
        EXPECT_EQ(box.y(), c.y);
        EXPECT_EQ(box.width(), c.w);
        EXPECT_EQ(box.height(), c.h);
        // The stage's centre is under the picture's centre, in window points.
        double wx = 0;
        double wy = 0;
        box.toWindow(667, 375, wx, wy);
        const auto back = box.toStage(wx, wy);
        EXPECT_NEAR(back.x, 667, 1e-9);
        EXPECT_NEAR(back.y, 375, 1e-9);
        EXPECT_TRUE(back.inside);
        EXPECT_NEAR(wx, (c.x + c.w / 2.0) * c.windowW / c.outputW, 1.0);
    }
    const Letterbox hidpi(1334, 750, 1000, 375, 2000, 750);
    const auto onBar = hidpi.toStage(10, 100);
    EXPECT_FALSE(onBar.inside);
    EXPECT_EQ(onBar.x, 0) << "taken to the nearest edge";
    const auto corner = hidpi.toStage(166.5 + 333.5 * 2, 375);
    EXPECT_NEAR(corner.x, 1334, 1.0);
}

TEST(SdlLetterboxTest, FramesRunAtTheFixedRateAndACatchUpIsCapped) {
    FramePacer pacer(60, 4);
    EXPECT_EQ(pacer.advance(10), 0);
    EXPECT_EQ(pacer.advance(7), 1) << "17 ms hold one frame of 16.67";
    // A 144 Hz monitor: about 7 ms per present, still 60 frames in (a little over) a second.
    int frames = 0;
    FramePacer fast(60, 4);
    for (int i = 0; i < 145; ++i) frames += fast.advance(1000.0 / 144);
    EXPECT_EQ(frames, 60);
    // A 30 Hz monitor: two frames per present.
    FramePacer slow(60, 4);
    EXPECT_EQ(slow.advance(1000.0 / 30 + 0.01), 2);
    // A stall of a second runs four frames and forgets the rest.
    EXPECT_EQ(pacer.advance(1000), 4);
    EXPECT_LT(pacer.millisecondsToNextFrame(), pacer.frameMilliseconds() + 1e-9);
    EXPECT_EQ(pacer.advance(0), 0);
    EXPECT_EQ(pacer.advance(-50), 0) << "a clock that went back adds nothing";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
