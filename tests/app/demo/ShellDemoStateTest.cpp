#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/demo/ShellDemoState.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

using app::demo::ShellDemoState;
using app::shell::Pelagrin;
using com::kovra::view::ViewController;
using orvanta::levels::AppCommunicationHelper;
using platform::host::HeadlessHost;

namespace {

// The shell with the demo screen as its title, on the shared loop as in the program.
// The root view and the loop are singletons: one application per test process.
TEST(ShellDemoStateTest, ButtonsLayersAndTheFollowingCameraWorkOnTheHeadlessHost) {
    HeadlessHost host;
    platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("ShellDemoStateStorage"));
    auto states = Pelagrin::gameStateTypes();
    states.enterState = com::kovra::core::stateFactory<ShellDemoState>();
    auto application = std::make_shared<Pelagrin>(states);
    host.stage().addChild(application);
    // After the start-up's video, splash and common libraries.
    for (int i = 0; i < 600 && application->currentGameState() == nullptr; ++i) host.tick();
    host.tick(2);

    auto state = std::dynamic_pointer_cast<ShellDemoState>(application->currentGameState());
    ASSERT_NE(state, nullptr);
    const auto& root = ViewController::getInstance();
    for (int layer = 0; layer < ViewController::LAYER_COUNT; ++layer) {
        EXPECT_GT(root->layer(layer)->numChildren(), 0) << "layer " << layer << " shows something";
    }

    // A tap on the world moves the marker there, and the camera follows it.
    const auto& camera = root->cameraController();
    ASSERT_NE(camera, nullptr);
    const double cameraBefore = camera->x();
    host.tap(host.stage().stageWidth() * 0.2, host.stage().stageHeight() * 0.5);
    EXPECT_LT(state->targetX(), state->markerX());
    host.tick(90);
    EXPECT_NEAR(state->markerX(), state->targetX(), 1.0);
    EXPECT_GT(camera->x(), cameraBefore) << "the world moved right to bring the point to the centre";

    // A click on a button is the button's, not the world's.
    const double targetX = state->targetX();
    const auto& zoomView = state->button(ShellDemoState::ZOOM_BUTTON)->view();
    const double zoomBefore = camera->zoom();
    host.tap(zoomView->x(), zoomView->y());
    EXPECT_EQ(state->clicks(ShellDemoState::ZOOM_BUTTON), 1);
    EXPECT_NE(camera->zoom(), zoomBefore);
    EXPECT_EQ(state->targetX(), targetX);

    // The third button starts a fresh screen in the next frame, in place of this one.
    const auto& nextView = state->button(ShellDemoState::NEXT_BUTTON)->view();
    host.tap(nextView->x(), nextView->y());
    std::weak_ptr<ShellDemoState> old = state;
    state.reset();
    host.tick();
    auto fresh = std::dynamic_pointer_cast<ShellDemoState>(application->currentGameState());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(root->layer(ViewController::UI_LAYER)->numChildren(), 5) << "one square and four buttons, not ten";

    fresh->dispose();
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole program twice, headless, with the same inputs: the same frames.
TEST(ShellDemoStateTest, TheHeadlessProgramDrawsTheSameFramesForTheSameInputs) {
    const auto folder = test_support::scratchFolder("ShellDemoState");
    std::string frames[2];
    for (int run = 0; run < 2; ++run) {
        const auto shots = folder / ("run" + std::to_string(run));
        std::filesystem::remove_all(shots);
        const std::string command = std::string("\"") + PELAGRIN_PROGRAM + "\" --headless --frames 100 "
                                    "--every 100 --screenshot \"" + shots.string() + "\" --storage \"" +
                                    (folder / ("storage" + std::to_string(run))).string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        frames[run] = fileBytes(shots / "frame-00100.png");
        ASSERT_FALSE(frames[run].empty());
    }
    EXPECT_TRUE(frames[0] == frames[1]);
}

}  // namespace
