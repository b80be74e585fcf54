#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/DemoRouteState.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/PauseMenu.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/TopPanel.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

using app::shell::Pelagrin;
using com::kovra::sound::SoundManager;
using com::kovra::view::ViewController;
using orvanta::levels::Level;

namespace {

// The harbour's first scene as the program plays it, with the demo's own art and sounds,
// paused, muted, resumed and left through its pause menu by taps on the screen.
class HarbourPauseTest : public ::testing::Test {
protected:
    HarbourPauseTest() {
        platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
        platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("HarbourPause"));
        auto states = Pelagrin::gameStateTypes();
        const auto route = com::kovra::core::stateFactory<app::demo::DemoRouteState>();
        states.enterState = states.menuState = states.robotState = route;
        application = std::make_shared<Pelagrin>(states);
        host.stage().addChild(application);
    }
    ~HarbourPauseTest() override {
        SoundManager::getInstance().mute(false);
        if (const auto state = application->currentGameState()) state->dispose();
    }

    std::shared_ptr<Level> scene() const { return std::dynamic_pointer_cast<Level>(application->currentGameState()); }
    bool tickUntil(const std::function<bool()>& condition, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            host.tick();
        }
        return condition();
    }
    bool playing() const { return scene() != nullptr && scene()->isPlaying(); }
    void tapOn(const char* asset) {
        const auto view = com::kovra::loader::AssetsLibrary::getInstance().getAsset(asset);
        ASSERT_NE(view, nullptr) << asset;
        const platform::display::Rectangle bounds = view->getBounds(&host.stage());
        host.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        host.tick();
    }
    void tapPauseButton() {
        host.tap(10, 10);
        host.tick();
    }
    // What the menu and the panels reported: missing art or sounds.
    std::vector<std::string> reports() const {
        std::vector<std::string> found;
        for (const auto& message : errors.messages()) {
            if (message.find("Menu_") != std::string::npos || message.find("btn") != std::string::npos ||
                message.find("Pause_Button") != std::string::npos ||
                message.find("modalBackground") != std::string::npos) {
                found.push_back(message);
            }
        }
        return found;
    }

    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost host;
    std::shared_ptr<Pelagrin> application;
};

TEST_F(HarbourPauseTest, ThePauseMenuPausesMutesResumesAndLeavesWithTheDemosArt) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    const auto level = scene();
    tickUntil([] { return false; }, 30);

    tapPauseButton();
    ASSERT_TRUE(level->pauseMenu()->isOpen());
    EXPECT_TRUE(level->isPaused());
    tickUntil([] { return false; }, 40);
    EXPECT_TRUE(orvanta::levels::TopPanel::getInstance()->isHeldByPause());
    EXPECT_TRUE(orvanta::levels::RightPanel::getInstance()->isHeldByPause());

    tapOn("Menu_SoundOn");
    EXPECT_TRUE(SoundManager::getInstance().mute());
    tapOn("Menu_SoundOff");
    EXPECT_FALSE(SoundManager::getInstance().mute());

    tapOn("Menu_Continue");
    EXPECT_FALSE(level->pauseMenu()->isOpen());
    EXPECT_FALSE(level->isPaused());

    tapPauseButton();
    ASSERT_TRUE(level->pauseMenu()->isOpen());
    tapOn("Menu_Back");
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(level->isPlaying());
    // The temporary route takes the player straight back into the place.
    EXPECT_TRUE(tickUntil([&] { return playing() && scene() != level; }));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace
