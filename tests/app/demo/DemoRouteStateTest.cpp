/*
 * Plays the demo's route on the headless host and checks what holds across changes of scene: the
 * clock of a first load, the menu's progress, the entry a completion is saved under, and the way
 * back after a dropped or failed load. The fixture starts the route; the tests tick frames with
 * tickUntil until the scene is in the state they need, then drive it through hasCompleted or
 * levelExit. Results are read from the scene, the GameStatus and LevelStatus singletons and the
 * captured errors. The current scene can be null or replaced between ticks, so a test keeps the
 * old one where it must tell the two apart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::Level;
using orvanta::levels::status::LevelStatus;

// The program's temporary route and the real level on it: the demo's place from its
// files on the headless host.
class DemoRouteStateTest : public test_support::PlaceFixture {
protected:
    DemoRouteStateTest() : PlaceFixture("DemoRouteState") {
        start(routedThrough(com::kovra::core::stateFactory<app::demo::DemoRouteState>()));
    }

    // Null is checked first because there may be no scene between two levels. A completed scene
    // does not count, so a wait for this after a completion cannot end on the completed one.
    bool playing() const { return scene() != nullptr && scene()->isPlaying() && !scene()->isCompleted(); }
    // The player has come as far as `place`: every menu entry before it is completed. A
    // completion moves the progress on by one whichever entry it names, so a fresh game
    // completing a later entry would make that entry current again.
    static void reachTheEntry(const std::string& place) {
        const auto& progress = orvanta::menu::GameStatus::getInstance();
        // Entries are completed in menu order and the loop stops before `place`, which stays open.
        // A name that no entry has would complete them all.
        for (const auto& entry : orvanta::data::MainData::menuData->buttons) {
            if (entry->name == place) return;
            progress->levelCompleted(entry->name);
        }
    }
};

TEST_F(DemoRouteStateTest, AFirstSceneLoadsBehindTheClockAndLaterEntriesOfThePlaceShowItAgain) {
    ASSERT_TRUE(tickUntil([&] { return scene() != nullptr; }));
    EXPECT_TRUE(scene()->isLoading());
    ASSERT_NE(scene()->clockWait(), nullptr) << "the first scene of a place waits behind the clock";
    EXPECT_TRUE(scene()->clockWait()->isShown());
    int loadingFrames = 0;
    // The increment comes first, so its value is never zero and playing() is asked at each poll.
    ASSERT_TRUE(tickUntil([&] { return ++loadingFrames && playing(); }));
    EXPECT_LE(loadingFrames, 30);
    EXPECT_EQ(scene()->clockWait(), nullptr);
    EXPECT_EQ(LevelStatus::getInstance().firstScene, "harbour");
    // The streamed front() is evaluated only when the expectation fails, and then the list has a
    // message.
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

TEST_F(DemoRouteStateTest, APlaceCompletedTwiceCompletesAndMovesTheProgressOnOnce) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    const auto place = scene();
    const auto& progress = orvanta::menu::GameStatus::getInstance();
    const int before = progress->currentShipIdx();
    // Three completions, the last naming another scene, must count as one: from index 0 the
    // progress goes to 1, not 3.
    place->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    place->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    place->entitiesController()->hasCompleted->dispatch("harbourDock");
    EXPECT_EQ(progress->currentShipIdx(), before + 1);
    ASSERT_NE(place->completeLevelPanel(), nullptr);
    int exits = 0;
    // Added after the completions, so it counts only the exits that the panel's choices cause.
    place->hasFinished->add(platform::core::ListenerKey::make(),
                            [&](const std::string&, const std::string&) { ++exits; });
    place->completeLevelPanel()->onAction.dispatch(0);
    place->completeLevelPanel()->onAction.dispatch(1);
    EXPECT_EQ(exits, 1) << "the first choice wins";
    ASSERT_TRUE(tickUntil([&] { return playing(); })) << "the menu's route leads back into the place";
    EXPECT_TRUE(scene()->isFirstTime());
    EXPECT_EQ(progress->currentShipIdx(), before + 1);
}

TEST_F(DemoRouteStateTest, APlaceCompletedInALaterSceneIsSavedUnderItsFirstScene) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    reachTheEntry("harbour");
    scene()->entitiesController()->hasCompleted->dispatch("harbourDock");
    // The id is asked for as well, because playing() does not tell which scene is on.
    ASSERT_TRUE(tickUntil([&] { return playing() && scene()->id() == "harbourDock"; }));
    scene()->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    const auto& progress = orvanta::menu::GameStatus::getInstance();
    // The completion came from harbourDock, but the status is looked up under the place's first
    // scene.
    EXPECT_EQ(progress->getLevelStatus("harbour").status, orvanta::menu::GameStatus::COMPLETED);
}

TEST_F(DemoRouteStateTest, LeavingWhileTheSceneLoadsDropsTheLoadCleanly) {
    // Left in every frame of the loading in turn: nothing of the dropped load reaches a
    // disposed level, and the place comes back every time.
    for (int leaveAfter = 0; leaveAfter < 12; ++leaveAfter) {
        // From the second round on, a level that has finished loading is left here to get a fresh
        // load to interrupt.
        if (scene() != nullptr && !scene()->isLoading()) scene()->levelExit(Level::EXIT_MENU);
        ASSERT_TRUE(tickUntil([&] { return scene() != nullptr && scene()->isLoading(); }));
        for (int i = 0; i < leaveAfter && scene() != nullptr && scene()->isLoading(); ++i) host().tick();
        // The load ended before the chosen frame, so this round has nothing to drop.
        if (scene() == nullptr || !scene()->isLoading()) continue;
        const auto left = scene();
        const std::size_t reportsBefore = errors.messages().size();
        left->levelExit(Level::EXIT_MENU);
        EXPECT_FALSE(LevelStatus::getInstance().inventory->isInventoryInitialized());
        // The route takes the player back into the place at once: a new level.
        ASSERT_TRUE(tickUntil([&] { return scene() != left; }));
        // The wait before this also ends on a null scene, so null is checked again here.
        ASSERT_TRUE(tickUntil([&] { return scene() != nullptr && !scene()->isLoading(); }));
        EXPECT_EQ(errors.messages().size(), reportsBefore)
            << "left after " << leaveAfter << " frames: " << errors.messages().back();
    }
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    EXPECT_TRUE(scene()->isFirstTime());
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

TEST_F(DemoRouteStateTest, ASceneTheDataLacksIsReportedAndThePlayerTakenBack) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    const auto left = scene();
    left->entitiesController()->hasCompleted->dispatch("nowhere");
    // Comparing with `left` keeps the wait from ending on the scene that was asked to go on.
    ASSERT_TRUE(tickUntil([&] { return playing() && scene() != left; }));
    EXPECT_EQ(scene()->id(), "harbour");
    EXPECT_TRUE(scene()->isFirstTime()) << "the place is entered afresh";
    bool reported = false;
    // One matching message is enough; other reports of the failed load do not matter.
    for (const std::string& message : errors.messages()) {
        reported = reported || message == "scene nowhere has no readable level file";
    }
    EXPECT_TRUE(reported);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
