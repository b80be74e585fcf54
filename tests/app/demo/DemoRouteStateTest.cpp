#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/DemoRouteState.h"
#include "app/shell/Pelagrin.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::Level;
using orvanta::levels::status::LevelStatus;

namespace {

// The program's temporary route and the real level on it: the demo's place from its
// files on the headless host.
class DemoRouteStateTest : public ::testing::Test {
protected:
    DemoRouteStateTest() {
        platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
        platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("DemoRouteState"));
        auto states = app::shell::Pelagrin::gameStateTypes();
        const auto route = com::kovra::core::stateFactory<app::demo::DemoRouteState>();
        states.enterState = states.menuState = states.robotState = route;
        application = std::make_shared<app::shell::Pelagrin>(states);
        host.stage().addChild(application);
    }
    ~DemoRouteStateTest() override {
        if (const auto state = application->currentGameState()) state->dispose();
    }

    std::shared_ptr<Level> level() const { return std::dynamic_pointer_cast<Level>(application->currentGameState()); }
    bool tickUntil(const std::function<bool()>& condition, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            host.tick();
        }
        return condition();
    }
    bool playing() const { return level() != nullptr && level()->isPlaying() && !level()->isCompleted(); }

    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost host;
    std::shared_ptr<app::shell::Pelagrin> application;
};

TEST_F(DemoRouteStateTest, AFirstSceneLoadsBehindTheClockAndLaterEntriesOfThePlaceShowItAgain) {
    ASSERT_TRUE(tickUntil([&] { return level() != nullptr; }));
    EXPECT_TRUE(level()->isLoading());
    ASSERT_NE(level()->clockWait(), nullptr) << "the first scene of a place waits behind the clock";
    EXPECT_TRUE(level()->clockWait()->isShown());
    int loadingFrames = 0;
    ASSERT_TRUE(tickUntil([&] { return ++loadingFrames && playing(); }));
    EXPECT_LE(loadingFrames, 30);
    EXPECT_EQ(level()->clockWait(), nullptr);
    EXPECT_EQ(AppCommunicationHelper::enterLevel, "harbour");
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

TEST_F(DemoRouteStateTest, APlaceCompletedTwiceCompletesAndMovesTheProgressOnOnce) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    const auto scene = level();
    const auto& progress = orvanta::menu::GameStatus::getInstance();
    const int before = progress->currentShipIdx();
    scene->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    scene->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    scene->entitiesController()->hasCompleted->dispatch("harbourDock");
    EXPECT_EQ(progress->currentShipIdx(), before + 1);
    ASSERT_NE(scene->completeLevelPanel(), nullptr);
    int exits = 0;
    scene->hasFinished->add(platform::core::ListenerKey::make(), [&](const std::string&, const std::string&) { ++exits; });
    scene->completeLevelPanel()->onAction.dispatch(0);
    scene->completeLevelPanel()->onAction.dispatch(1);
    EXPECT_EQ(exits, 1) << "the first choice wins";
    ASSERT_TRUE(tickUntil([&] { return playing(); })) << "the menu's route leads back into the place";
    EXPECT_TRUE(level()->isFirstTime());
    EXPECT_EQ(progress->currentShipIdx(), before + 1);
}

TEST_F(DemoRouteStateTest, LeavingWhileTheSceneLoadsDropsTheLoadCleanly) {
    // Left in every frame of the loading in turn: nothing of the dropped load reaches a
    // disposed level, and the place comes back every time.
    for (int leaveAfter = 0; leaveAfter < 12; ++leaveAfter) {
        if (level() != nullptr && !level()->isLoading()) level()->levelExit(Level::EXIT_MENU);
        ASSERT_TRUE(tickUntil([&] { return level() != nullptr && level()->isLoading(); }));
        for (int i = 0; i < leaveAfter && level() != nullptr && level()->isLoading(); ++i) host.tick();
        if (level() == nullptr || !level()->isLoading()) continue;
        const auto left = level();
        const std::size_t reportsBefore = errors.messages().size();
        left->levelExit(Level::EXIT_MENU);
        EXPECT_FALSE(LevelStatus::getInstance().inventory->isInventoryInitialized());
        // The route takes the player back into the place at once: a new level.
        ASSERT_TRUE(tickUntil([&] { return level() != left; }));
        ASSERT_TRUE(tickUntil([&] { return level() != nullptr && !level()->isLoading(); }));
        EXPECT_EQ(errors.messages().size(), reportsBefore) << "left after " << leaveAfter << " frames: " << errors.messages().back();
    }
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    EXPECT_TRUE(level()->isFirstTime());
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

TEST_F(DemoRouteStateTest, ASceneTheDataLacksIsReportedAndThePlayerTakenBack) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    const auto left = level();
    left->entitiesController()->hasCompleted->dispatch("nowhere");
    ASSERT_TRUE(tickUntil([&] { return playing() && level() != left; }));
    EXPECT_EQ(level()->id(), "harbour");
    EXPECT_TRUE(level()->isFirstTime()) << "the place is entered afresh";
    bool reported = false;
    for (const std::string& message : errors.messages()) {
        reported = reported || message == "scene nowhere has no readable level file";
    }
    EXPECT_TRUE(reported);
}


}  // namespace
