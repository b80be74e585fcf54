/*
 * Runs the demo scene headless on its own loop and checks it through its state, its display list
 * and its rendered pixels. DemoRun ties host, loop and scene together; a test ticks the host a
 * fixed number of frames and then reads the marker, the showcase's clock and walker, or the frame
 * itself. Counting frames exactly is what lets the tests expect a certain animation frame or
 * compare two runs pixel by pixel.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/DemoScene.h"
#include "app/demo/LibraryShowcase.h"
#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/CompostView.h"
#include "com/kovra/core/CoreLoop.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/io/PngCodec.h"
#include "support/TestOutput.h"

using app::demo::DemoScene;
using com::kovra::core::CoreLoop;
using platform::host::HeadlessHost;

namespace {

// Plays the demo on its own loop: a fixed number of frames with a tap in the middle.
struct DemoRun {
    // Members are destroyed in reverse order, so the host outlives the loop and the scene that use
    // its stage.
    HeadlessHost host;
    std::unique_ptr<CoreLoop> loop;
    std::shared_ptr<DemoScene> scene;

    DemoRun() {
        platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
        // The capture lasts until the constructor returns, so it spans the scene's creation too.
        platform::core::ErrorCapture singletonNotice;  // an own loop, not the program's
        loop = std::make_unique<CoreLoop>(nullptr);
        loop->startUpdate(host.stage());
        scene = DemoScene::create(host.stage());
        loop->addObject(scene);
    }
    ~DemoRun() {
        // Taken off the loop before it is disposed. A test may have disposed the scene already, so
        // dispose() must bear a second call.
        loop->removeObject(scene.get());
        scene->dispose();
    }
    std::vector<std::uint32_t> pixels() const {
        const auto& frame = host.frame();
        // The two pointers pick the vector's range constructor, so the pixels are copied and can
        // outlive the host. The cast makes the product a size_t before it is added.
        return {frame.data(), frame.data() + static_cast<std::size_t>(frame.width()) * frame.height()};
    }
};

TEST(DemoSceneTest, ATapSendsTheMarkerThereAndTheRunReportsNothing) {
    platform::core::ErrorCapture reports;
    DemoRun run;
    run.host.tick(10);
    run.host.tap(900, 600);
    run.host.tick(40);
    // The target is set exactly by the tap, while the marker itself only has to have come within
    // two pixels of it.
    EXPECT_DOUBLE_EQ(run.scene->markerTargetX(), 900);
    EXPECT_NEAR(run.scene->marker()->x(), 900, 2.0);
    EXPECT_NEAR(run.scene->marker()->y(), 600, 2.0);
    EXPECT_TRUE(reports.empty()) << reports.messages().front();

    const auto shot = test_support::outputFolder("demo") / "after-tap.png";
    ASSERT_TRUE(run.host.saveFrame(shot));
    // Reading the file back shows that it decodes as a PNG, not just that something was written.
    EXPECT_TRUE(platform::io::PngCodec::readFile(shot).has_value());
}

TEST(DemoSceneTest, TheCommonLibrariesLoadAndTheirAnimationsPlay) {
    platform::core::ErrorCapture reports;
    DemoRun run;
    run.host.tick(5);
    const auto& showcase = run.scene->showcase();
    ASSERT_TRUE(showcase->ready());
    const auto& clock = showcase->clock();
    EXPECT_EQ(clock->totalFrames(), 12);
    const int before = clock->currentFrame();
    run.host.tick(3);
    // Frames count from 1 to 12 and wrap: three ticks from frame 11 pass 12 and 1 and end on 2, as
    // (11 + 2) % 12 + 1 gives.
    EXPECT_EQ(clock->currentFrame(), (before + 2) % 12 + 1);
    EXPECT_TRUE(showcase->marker()->hasGlow());
    EXPECT_TRUE(showcase->marker()->hasCamera());
    EXPECT_TRUE(reports.empty()) << reports.messages().front();
    ASSERT_TRUE(run.host.saveFrame(test_support::outputFolder("demo") / "libraries.png"));
}

TEST(DemoSceneTest, TheHeroWalksAcrossAsACompositeAnimationOfTheCommonParts) {
    platform::core::ErrorCapture reports;
    DemoRun run;
    run.host.tick(5);
    const auto& walker = run.scene->showcase()->walker();
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->animation(), "HeroWalk");
    EXPECT_EQ(walker->totalFrames(), 16);
    EXPECT_TRUE(walker->isPlaying());
    // Every layer shows a rasterised part.
    ASSERT_GT(walker->numChildren(), 0);
    for (int i = 0; i < walker->numChildren(); ++i) {
        const auto piece = std::dynamic_pointer_cast<platform::display::Sprite>(walker->getChildAt(i));
        ASSERT_TRUE(piece && piece->numChildren() == 1) << "layer " << i;
        const auto part = std::dynamic_pointer_cast<platform::display::Bitmap>(piece->getChildAt(0));
        EXPECT_TRUE(part && part->bitmapData()) << "layer " << i;
    }

    const int before = walker->currentFrame();
    const double x = walker->x();
    int steps = 0;
    for (int tick = 0; tick < 16; ++tick) {
        run.host.tick(1);
        // Counts the ticks that end on a frame labelled "fx", not the label's beginnings, so a
        // label held for two frames would count twice.
        if (walker->currentLabel() == "fx") ++steps;
    }
    EXPECT_EQ(walker->currentFrame(), before);  // one whole stride
    EXPECT_GT(walker->x(), x);
    EXPECT_EQ(steps, 2);

    // The hero's other animations come from the same file and play from the same parts.
    for (const char* id : {"HeroIdle", "HeroNo", "HeroDontKnow"}) {
        // This view is on no loop, so update() steps it by hand.
        com::kovra::bitmap::CompostView view;
        view.setAnimation(id);
        EXPECT_GT(view.totalFrames(), 1) << id;
        view.gotoAndPlay(1);
        // Starting on frame 1, one update fewer than there are frames ends on the last one: 16
        // frames would take 15 updates. One more would step past it.
        for (int frame = 1; frame < view.totalFrames(); ++frame) view.update();
        EXPECT_TRUE(view.isLastFrame()) << id;
        view.dispose();
    }
    EXPECT_TRUE(reports.empty()) << reports.messages().front();
    ASSERT_TRUE(run.host.saveFrame(test_support::outputFolder("demo") / "hero-walk.png"));
}

TEST(DemoSceneTest, TheSameInputsGiveTheSameFrames) {
    // One run at a time: the libraries a run loads are released when it ends.
    const auto play = [](bool tap) {
        // The run is local to the lambda, so it ends before the next begins; only the copied
        // pixels leave it.
        DemoRun run;
        run.host.tick(20);
        if (tap) run.host.tap(400, 300);
        // Without the tap the run ticks one frame more, 41 in all against 20 before and 20 after
        // the tap.
        run.host.tick(tap ? 20 : 21);
        return run.pixels();
    };
    const auto first = play(true);
    EXPECT_TRUE(first == play(true));
    EXPECT_FALSE(first == play(false));  // the picture does move
}

TEST(DemoSceneTest, DisposingTheSceneTakesItOffTheStage) {
    DemoRun run;
    run.host.tick(2);
    EXPECT_EQ(run.host.stage().numChildren(), 1);
    // The scene is still on the loop here, and the run's destructor will dispose it once more.
    run.scene->dispose();
    EXPECT_EQ(run.host.stage().numChildren(), 0);
    run.host.tick(2);  // the loop still steps the disposed scene harmlessly
}

}  // namespace
