/*
 * Moves entities from state to state through changeState() and checks what that does to the hero,
 * the inventory and the listeners. A test describes its scene in records for setLevel(), builds it
 * and asks for a change; the fixture's hero logs the calls it gets, and a walk lasts until the
 * test calls arrive(). Items live in the inventory of the LevelStatus singleton, and the tests
 * pick them between setLevel() and build().
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityUtils.h"
#include "orvanta/levels/entities/components/StateChanger.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"
#include "support/NamesHeard.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::entities::components::EntityUtils;
using orvanta::levels::status::InventoryStatus;
using orvanta::levels::status::LevelStatus;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;
using Log = std::vector<std::string>;

const std::string ITEMS =
    R"(<item name="key" asset="k"/><item name="rope" asset="r"/><item name="coin" asset="c"/><item name="map" asset="m"/>)";

class StateChangerTest : public ::testing::Test {
protected:
    // at() throws for an id the scene does not have; a negative id becomes a huge index in the
    // cast and throws too.
    EntityComposer& entity(int id) { return *scene.controller->entities().at(static_cast<std::size_t>(id)); }
    InventoryStatus& inventory() { return *LevelStatus::getInstance().inventory; }

    ErrorCapture errors;
    SceneFixture scene;
};

TEST_F(StateChangerTest, GlowRequestsChangeNothingButTheGlow) {
    scene.setLevel("pier",
                   {entityRecord("Door,0,0,0,Shut", "", {stateRecord("Shut", {{11, "2,-1"}}), stateRecord("Open")})});
    scene.build();
    entity(0).changeState("ShowGlow");
    entity(0).changeState("HideGlow");
    EXPECT_EQ(entity(0).getCurrentState(), "Shut");
    // Both requests go through changeState(), yet neither counts as a change: the previous state
    // stays empty, and the door needs no states of those names.
    EXPECT_EQ(entity(0).getPreviousState(), "");
    EXPECT_EQ(scene.hero->log, Log{"groundTeleport 2/-1"}) << "ShowGlow runs the hero's arrival";
}

// A recorder of look-ups hears every state play puts an entity in or asks the record of
// (the one it left), with the running scene's level file.
TEST_F(StateChangerTest, EveryStateAnEntityIsPutInIsSaidToARecorderWithItsLevelFile) {
    scene.setLevel("pier", {entityRecord("Door,0,0,0,Shut", "", {stateRecord("Shut"), stateRecord("Open")})});
    scene.build();
    // Made after build(), so that look-ups done while the scene is put together are not among its
    // lines.
    const test_support::NamesHeard heard;
    entity(0).changeState("Open");
    const std::string file = orvanta::data::DamageNotice::fileName(orvanta::data::MainData::levelData->file());
    EXPECT_EQ(heard.lines(), (Log{"state|" + file + "|Open", "state|" + file + "|Shut"}));
}

TEST_F(StateChangerTest, AWalkedChangeRunsInItsOrderAndCompletesOnArrival) {
    // Leaving Shut: the hero is put at its exit point, coin is used and key stored; Open
    // makes the hero walk to 320; on arrival rope is used, map stored, and only then is
    // "ChangeState" heard.
    scene.setLevel("pier",
                   {entityRecord("Door,0,0,0,Shut", "",
                                 {stateRecord("Shut", {{1, "Shut,0,,300/1/-1,,"}, {2, "key,0,1"}, {3, "coin,1"}}),
                                  stateRecord("Open", {{1, "Open,1,320/0,,,"}, {2, "map,1,0"}, {3, "rope,0"}})})},
                   ITEMS);
    // The two items the change uses up are picked beforehand. Key and map are not, so finding them
    // picked later proves that the change stored them.
    for (const char* item : {"coin", "rope"}) inventory().pickItem(StoredItemsData(item));
    scene.build();
    Log heard;
    // Looks at the inventory while the event is being raised, so "with map" shows that the item
    // was stored before the listener was told.
    entity(0).hasEvent->add([&](int, const std::string& type, const std::string& event) {
        heard.push_back(type + " " + event + (inventory().isPicked("map") ? " with map" : ""));
    });
    entity(0).changeState("Open");
    // The exit point 300/1/-1 is logged as teleport 1/300/-1, its first two numbers swapped, and
    // comes before the walk.
    EXPECT_EQ(scene.hero->log, (Log{"teleport 1/300/-1", "walk 320"}));
    EXPECT_EQ(entity(0).getCurrentState(), "Open") << "already switched while the hero walks";
    EXPECT_EQ(entity(0).getPreviousState(), "Shut");
    EXPECT_FALSE(inventory().isPicked("coin"));
    EXPECT_TRUE(inventory().isPicked("key"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(entity(0).isChangingState());

    entity(0).changeState("Shut");  // dropped: a change runs
    scene.hero->arrive();
    // A single entry: the request for Shut made during the walk was dropped, not kept for later.
    EXPECT_EQ(heard, Log{"ChangeState Open with map"});
    EXPECT_FALSE(inventory().isPicked("rope"));
    EXPECT_FALSE(entity(0).isChangingState());
    EXPECT_EQ(scene.hero->log.back(), "forceRecheck") << "Open asks the hero to look again";
    EXPECT_EQ(entity(0).getCurrentState(), "Open");
}

// In's target 50/0/1/1 has four numbers and starts no walk, unlike the 320/0 of the test above.
// The hero is hidden instead, and the change is already over when changeState() returns, without
// arrive().
TEST_F(StateChangerTest, NoWalkHidesTheHeroAndAnExitPointCountsEvenIntoDispose) {
    scene.setLevel(
        "pier",
        {entityRecord("Hatch,0,0,0,Shut", "",
                      {stateRecord("Shut", {{1, "Shut,0,,40/2/1,,"}}), stateRecord("In", {{1, "In,0,50/0/1/1,,,"}})}),
         entityRecord("Box,0,0,0,Shut", "", {stateRecord("Shut", {{1, "Shut,0,,60/0/1,,"}})})});
    scene.build();
    entity(0).changeState("In");
    EXPECT_EQ(scene.hero->log, (Log{"teleport 2/40/1", "forceHide"}));
    EXPECT_FALSE(entity(0).isChangingState());
    EXPECT_EQ(entity(0).getCurrentState(), "In");
    entity(1).changeState("Dispose");
    // Box has no state record named Dispose, but leaving Shut still applies its exit point: 60/0/1
    // becomes teleport 0/60/1, the third entry after the hatch's two.
    EXPECT_EQ(scene.hero->log[2], "teleport 0/60/1");
    EXPECT_EQ(entity(1).getCurrentState(), "Dispose");
}

// Action 0 of Shut's bubble leads to Open, and Open's field 7 names Wide as the answer to a Door
// becoming Open. A door that heard its own change would therefore end in Wide.
TEST_F(StateChangerTest, AnEntityDoesNotHearItsOwnChange) {
    scene.setLevel("pier", {entityRecord("Door,0,0,0,Shut", "",
                                         {stateRecord("Shut", {{6, "0,0,0,0/0,Open,,1"}}),
                                          stateRecord("Open", {{7, "0,Wide,Door,Open"}}), stateRecord("Wide")})});
    scene.build();
    entity(0).heroAction(0);
    EXPECT_EQ(entity(0).getCurrentState(), "Open");
}

TEST_F(StateChangerTest, AWalkCutShortByTheEndOfTheSceneFinishesNothing) {
    scene.setLevel("pier",
                   {entityRecord("Door,0,0,0,Shut", "",
                                 {stateRecord("Shut"), stateRecord("Open", {{1, "Open,0,320/0,,,"}, {2, "key,1,1"}})})},
                   ITEMS);
    scene.build();
    // A copy of the pointer, because the door is still questioned after the controller has been
    // let go.
    const auto door = scene.controller->entities()[0];
    int heard = 0;
    door->hasEvent->add([&](int, const std::string&, const std::string&) { ++heard; });
    door->changeState("Open");
    scene.controller->dispose();
    scene.controller = nullptr;
    // The walk ends after the scene is gone: this late arrival must raise no event, store no key
    // and leave no change running.
    scene.hero->arrive();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(inventory().isPicked("key"));
    EXPECT_FALSE(door->isChangingState());
}

// The last number of an action tells whether the item it needs is kept (1) or used up (0). In the
// last case Early needs the key, which is not picked, so Late, which needs nothing, is the answer
// and the coin is untouched.
TEST_F(StateChangerTest, TheStateAfterTheAnimationIsTheFirstCompletionActionTheItemsAllow) {
    struct Case {
        std::string actions;
        std::optional<std::string> next;
        bool coinLeft;
    };
    const std::vector<Case> cases{
        {"0,Open,coin,1", "Open", true},       // picked and kept
        {"0,Open,coin,0", "Open", false},      // picked and used
        {"0,Open,key,0", std::nullopt, true},  // key not picked: nothing applies
        {"1,Late,,0/0,Early,key,0", "Late", true},
    };
    for (const Case& c : cases) {
        scene.setLevel(
            "pier", {entityRecord("Door,0,0,0,Shut", "", {stateRecord("Shut"), stateRecord("Wait", {{9, c.actions}})})},
            ITEMS);
        // The second case uses up the coin, so each round makes sure it is held before the action
        // is chosen.
        if (!inventory().isPicked("coin")) inventory().pickItem(StoredItemsData("coin"));
        scene.build();
        // Set directly: a state with completion actions and no animation would move on at once.
        entity(0).currentStateData = orvanta::data::MainData::levelData->getStateDataByIds(0, "Wait");
        EXPECT_EQ(EntityUtils::onCompleteAction(entity(0)), c.next) << c.actions;
        EXPECT_EQ(inventory().isPicked("coin"), c.coinLeft) << c.actions;
        scene.controller->dispose();
        scene.controller = nullptr;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
