#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/DemoScene.h"
#include "com/kovra/core/CoreLoop.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/PngCodec.h"
#include "support/TestOutput.h"

using app::demo::DemoScene;
using com::kovra::core::CoreLoop;
using platform::host::HeadlessHost;

namespace {

// Plays the demo on its own loop: a fixed number of frames with a tap in the middle.
struct DemoRun {
    HeadlessHost host;
    std::unique_ptr<CoreLoop> loop;
    std::shared_ptr<DemoScene> scene;

    DemoRun() {
        platform::core::ErrorCapture singletonNotice;  // an own loop, not the program's
        loop = std::make_unique<CoreLoop>(nullptr);
        loop->startUpdate(host.stage());
        scene = DemoScene::create(host.stage());
        loop->addObject(scene);
    }
    ~DemoRun() {
        loop->removeObject(scene.get());
        scene->dispose();
    }
    std::vector<std::uint32_t> pixels() const {
        const auto& frame = host.frame();
        return {frame.data(), frame.data() + static_cast<std::size_t>(frame.width()) * frame.height()};
    }
};

TEST(DemoSceneTest, ATapSendsTheMarkerThereAndTheRunReportsNothing) {
    platform::core::ErrorCapture reports;
    DemoRun run;
    run.host.tick(10);
    run.host.tap(900, 600);
    run.host.tick(40);
    EXPECT_DOUBLE_EQ(run.scene->markerTargetX(), 900);
    EXPECT_NEAR(run.scene->marker()->x(), 900, 2.0);
    EXPECT_NEAR(run.scene->marker()->y(), 600, 2.0);
    EXPECT_TRUE(reports.empty()) << reports.messages().front();

    const auto shot = test_support::outputFolder("demo") / "after-tap.png";
    ASSERT_TRUE(run.host.saveFrame(shot));
    EXPECT_TRUE(platform::io::PngCodec::readFile(shot).has_value());
}

TEST(DemoSceneTest, TheSameInputsGiveTheSameFrames) {
    DemoRun first;
    first.host.tick(20);
    first.host.tap(400, 300);
    first.host.tick(20);
    const auto a = first.pixels();

    DemoRun second;
    second.host.tick(20);
    second.host.tap(400, 300);
    second.host.tick(20);
    EXPECT_TRUE(a == second.pixels());

    DemoRun later;
    later.host.tick(41);
    EXPECT_FALSE(a == later.pixels());  // the picture does move
}

TEST(DemoSceneTest, DisposingTheSceneTakesItOffTheStage) {
    DemoRun run;
    run.host.tick(2);
    EXPECT_EQ(run.host.stage().numChildren(), 1);
    run.scene->dispose();
    EXPECT_EQ(run.host.stage().numChildren(), 0);
    run.host.tick(2);  // the loop still steps the disposed scene harmlessly
}

}  // namespace
