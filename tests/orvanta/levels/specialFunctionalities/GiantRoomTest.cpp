/*
 * Dispatches events on bomb entities and checks which hand GiantRoom sends from Idle to Protect.
 * The scene must be built before the room, which attaches its listeners to the bombs on
 * construction and removes them in dispose. The random draw is passed in as a function, so each
 * outcome is fixed. The last test creates the level behaviours by name through the Imports
 * registry instead.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "orvanta/levels/specialFunctionalities/GiantRoom.h"
#include "orvanta/levels/specialFunctionalities/Imports.h"
#include "orvanta/levels/specialFunctionalities/LevelBehaviourScene.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::specialFunctionalities::GiantRoom;
using orvanta::levels::specialFunctionalities::Imports;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::LevelBehaviourScene;
using test_support::stateRecord;

std::string hand(const std::string& name, const std::string& state) {
    return entityRecord(name + ",0,0,0," + state, "",
                        {stateRecord("Idle"), stateRecord("Busy"), stateRecord("Protect")});
}
std::string bomb() { return entityRecord("BombUp,0,0,0,Idle", "", {stateRecord("Idle")}); }

// Entity ids follow the order of the records passed to build, so the hands and the bomb must be
// listed in this order.
constexpr int RIGHT = 0;
constexpr int LEFT = 1;
constexpr int BOMB = 2;

TEST(GiantRoomTest, OneIdleHandProtectsOnEachHandEvent) {
    struct Case {
        std::string right, left;
        double draw;
        std::string rightAfter, leftAfter;
    };
    // A draw above 0.5 tries the left hand first, any other the right, and a hand that is not Idle
    // passes the turn to the other. With right Idle, left Busy and 0.9, the left is tried first
    // and the right protects.
    const std::vector<Case> cases = {
        {"Idle", "Idle", 0.7, "Idle", "Protect"},  // above one half: the left hand first
        {"Idle", "Idle", 0.5, "Protect", "Idle"},  // exactly one half: the right hand
        {"Idle", "Idle", 0.0, "Protect", "Idle"},
        {"Idle", "Busy", 0.9, "Protect", "Busy"},  // the other hand when the first is busy
        {"Busy", "Idle", 0.1, "Busy", "Protect"},
        {"Busy", "Busy", 0.9, "Busy", "Busy"},  // none idle: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right + "/" + c.left + " draw " + std::to_string(c.draw));
        LevelBehaviourScene scene;
        scene.build({hand("HandRight", c.right), hand("HandLeft", c.left), bomb()});
        GiantRoom room([&c] { return c.draw; });
        // The type is arbitrary on purpose: the room goes by the event name alone.
        scene.entity(BOMB).hasEvent->dispatch(BOMB, "AnyType", GiantRoom::HAND_EVENT);
        EXPECT_EQ(scene.state(RIGHT), c.rightAfter);
        EXPECT_EQ(scene.state(LEFT), c.leftAfter);
    }
}

TEST(GiantRoomTest, OtherEventsOfTheBombAreIgnored) {
    LevelBehaviourScene scene;
    scene.build({hand("HandRight", "Idle"), hand("HandLeft", "Idle"), bomb()});
    // With both hands idle, a draw of 0.9 would send the left one to Protect if either event were
    // heard.
    GiantRoom room([] { return 0.9; });
    scene.entity(BOMB).hasEvent->dispatch(BOMB, "Custom", "Tick");
    scene.entity(BOMB).hasEvent->dispatch(BOMB, "HandEvent", "Other");
    EXPECT_EQ(scene.state(RIGHT), "Idle");
    EXPECT_EQ(scene.state(LEFT), "Idle");
}

TEST(GiantRoomTest, DisposeRemovesOnlyItsOwnListenerFromEveryBomb) {
    LevelBehaviourScene scene;
    scene.build({hand("HandRight", "Idle"), hand("HandLeft", "Idle"), bomb(), bomb()});
    auto& first = *scene.entity(2).hasEvent;
    auto& second = *scene.entity(3).hasEvent;
    // Counts are compared with this number because the scene may have listeners of its own. It
    // serves for the second bomb too, as both are built from the same record.
    const std::size_t before = first.numListeners();
    int heard = 0;
    first.add([&heard](int, const std::string&, const std::string&) { ++heard; });
    {
        GiantRoom room([] { return 0.9; });
        // Two more on the first bomb are the test's counter and the room's listener; the second
        // bomb has only the room's. After dispose the counter must be the one left.
        EXPECT_EQ(first.numListeners(), before + 2);
        EXPECT_EQ(second.numListeners(), before + 1);
        room.dispose();
        EXPECT_EQ(first.numListeners(), before + 1);
        EXPECT_EQ(second.numListeners(), before);
    }
    // Sent when the room is both disposed and destroyed: the counter still hears it, and the idle
    // left hand must not move.
    first.dispatch(2, "Custom", GiantRoom::HAND_EVENT);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(scene.state(LEFT), "Idle");
}

TEST(GiantRoomTest, ARoomWithoutHandsLeavesTheFirstEntityAlone) {
    // Entity 0 is a hand-like entity of another name: it must never be taken for a hand.
    LevelBehaviourScene scene;
    // The statue is idle and has a Protect state, so being mistaken for a hand would show.
    scene.build({hand("Statue", "Idle"), bomb()});
    GiantRoom room([] { return 0.9; });
    scene.entity(1).hasEvent->dispatch(1, "Custom", GiantRoom::HAND_EVENT);
    EXPECT_EQ(scene.state(0), "Idle");
    room.dispose();
}

TEST(GiantRoomTest, TheRegistryBuildsEveryLevelBehaviourByItsQualifiedName) {
    LevelBehaviourScene scene;
    scene.build({bomb()});
    for (const std::string name : {"GiantRoom", "LavaRoom", "LibraryFloor", "MonumentFloor"}) {
        SCOPED_TRACE(name);
        auto behaviour = Imports::createLevelBehaviour(std::string(Imports::PACKAGE) + name);
        ASSERT_NE(behaviour, nullptr);
        behaviour->dispose();
    }
    // A bare name without the package and an unknown name in the package both give null, so a
    // caller has to check the result.
    EXPECT_EQ(Imports::createLevelBehaviour("GiantRoom"), nullptr);
    EXPECT_EQ(Imports::createLevelBehaviour(std::string(Imports::PACKAGE) + "Nowhere"), nullptr);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
