/*
 * These tests drive the entity controller from end to end. Each scene is written as text records,
 * turned into live entities by setLevel and then build, and set off through onHeroEvent or an
 * entity's hasEvent signal. The outcome is read from the states the entities end up in, the hero's
 * fields and the captured error messages. The communication helper and the entity pool are reached
 * statically, so they outlive a single scene, and the disposal tests check that both are left
 * empty. The last test works on the subscription table alone, without a scene.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/EntitiesEventsController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::entities::EntitiesController;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::status::LevelStatus;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;

// A door that opens on a bubble action, and entities that listen for it.
std::string door() {
    // No record here leads to Gone, so a listener can name Door/Gone and never be set off by this
    // door.
    return entityRecord("Door,100,0,0,Shut", "",
                        {stateRecord("Shut", {{6, "0,0,0,0/0,Open,,1"}}), stateRecord("Open"), stateRecord("Gone")});
}

// An entity named `name` that goes from Idle to Moved when `listened` reports `type`.
std::string listener(const std::string& name, const std::string& listened, const std::string& type) {
    // For listener("Lamp", "Door", "Open") the entry reads "0,Moved,Door,Open": the target state,
    // then the entity and the type to wait for. Moved has no listen entries of its own, so the
    // entity reacts once and stays there.
    return entityRecord(name + ",0,0,0,Idle", "",
                        {stateRecord("Idle", {{7, "0,Moved," + listened + "," + type}}), stateRecord("Moved")});
}

class EntitiesControllerTest : public ::testing::Test {
protected:
    // Needs a built scene whose controller has not been reset. An id outside the list makes at()
    // throw, so a wrong id fails the test instead of reading stray memory.
    EntityComposer& entity(int id) { return *scene.controller->entities().at(static_cast<std::size_t>(id)); }

    // Declared before the scene so that it is constructed first and destroyed last, and the
    // capture spans the scene's whole life.
    ErrorCapture errors;
    SceneFixture scene;
};

TEST_F(EntitiesControllerTest, EveryRecordBecomesAnEntityWhoseIdIsItsPlace) {
    scene.setLevel("pier", {door(), listener("Lamp", "Door", "Open")});
    const auto controller = scene.build();
    ASSERT_EQ(controller->numEntities(), 2);
    EXPECT_EQ(entity(0).name(), "Door");
    EXPECT_EQ(entity(1).getId(), 1);
    EXPECT_EQ(entity(0).x(), 100);
    // Addresses are compared, so the helper must hand out the very entity the controller holds,
    // not an equal one.
    EXPECT_EQ(AppCommunicationHelper::getEntityComposer(1).get(), &entity(1));
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(0), 0);
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(1), -2) << "no bubble";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(EntitiesControllerTest, ListenersAreNotifiedInOrderAndAListenerTakenOutIsSkipped) {
    // Bell's change to Moved takes Lamp's subscription away (Lamp listens to Bell/Moved
    // and to Door/Open; Bell's move sends Lamp to Moved first).
    scene.setLevel("pier", {door(), listener("Bell", "Door", "Open"),
                            entityRecord("Lamp,0,0,0,Idle", "",
                                         {stateRecord("Idle", {{7, "0,Moved,Bell,Moved/1,Other,Door,Open"}}),
                                          stateRecord("Moved"), stateRecord("Other")})});
    scene.build();
    // Door opens and Door/Open goes to Bell, then Lamp. Bell's change sends Bell/Moved at once,
    // inside that pass, and Lamp leaves Idle before its own turn. Were the inner event held back
    // until the pass ended, Lamp would hear Door/Open first and finish in Other.
    scene.controller->onHeroEvent(0, "Bubble", 0);
    EXPECT_EQ(entity(0).getCurrentState(), "Open");
    EXPECT_EQ(entity(1).getCurrentState(), "Moved");
    EXPECT_EQ(entity(2).getCurrentState(), "Moved") << "Bell's move came first and left Door/Open for Lamp";
}

TEST_F(EntitiesControllerTest, HeroEventsReachTheEntityAndItsListeners) {
    scene.setLevel("pier", {door(), listener("Gull", "Door", "Enter"), listener("Crab", "Door", "Bubble"),
                            listener("Fish", "Door", "Exit")});
    scene.build();
    // Door has no reaction to Enter in its record, yet Gull still hears it: telling the listeners
    // does not depend on the entity changing state.
    scene.controller->onHeroEvent(0, "Enter", 0);
    EXPECT_EQ(entity(1).getCurrentState(), "Moved");
    scene.controller->onHeroEvent(0, "Bubble", -1);
    EXPECT_EQ(entity(0).getCurrentState(), "Shut") << "-1: only the hero's own reaction";
    EXPECT_EQ(entity(2).getCurrentState(), "Moved") << "Bubble listeners hear a -1 too";
    scene.controller->onHeroEvent(0, "Exit", 0);
    EXPECT_EQ(entity(3).getCurrentState(), "Moved");
    scene.controller->onHeroEvent(7, "Enter", 0);  // no such entity: nothing
    EXPECT_TRUE(errors.empty());
}

TEST_F(EntitiesControllerTest, EntityEventsForTheLevelAndTheHeroAreHandledByTheController) {
    scene.setLevel("pier", {door(), listener("Ray", "Door", "Filling")});
    scene.build();
    std::vector<std::string> completed;
    // The handler keeps a reference to a local vector, so no completion may be sent once the test
    // body has ended.
    scene.controller->hasCompleted->add([&](const std::string& event) { completed.push_back(event); });

    struct Case {
        std::string type;
        std::string event;
    };
    // The good values come first, so a bad one that got through would overwrite the 4 or the 12
    // and show. Cutting "2.5" would give 2, and 4294967297 is 2^32 + 1, which wraps to 1 in 32
    // bits. "99999999999" is too large for a 32-bit int, and "1e309" is beyond the range of a
    // double.
    for (const Case& c : std::vector<Case>{{"Level", "LevelCompleted"},
                                           {"HeroSpeed", "4"},
                                           {"HeroEvent", "12"},
                                           {"HeroWalk", "stepsWood"},
                                           {"HeroSpeed", "fast"},
                                           {"HeroSpeed", "1e309"},
                                           {"HeroSpeed", "99999999999"},
                                           {"HeroSpeed", "2.5"},
                                           {"HeroEvent", "4294967297"}}) {
        entity(0).hasEvent->dispatch(0, c.type, c.event);
    }
    EXPECT_EQ(completed, std::vector<std::string>{"LevelCompleted"});
    // Cut or wrapped, such a text would give a step or a dress nobody wrote.
    EXPECT_EQ(scene.hero->speed, 4) << "a text that is no whole number leaves the hero as it was";
    EXPECT_EQ(scene.hero->status, 12);
    EXPECT_EQ(scene.hero->walkSound, "stepsWood");
    EXPECT_EQ(entity(1).getCurrentState(), "Idle");

    // Any other type broadcasts the event string under the sender's name.
    entity(0).hasEvent->dispatch(0, "Custom", "Filling");
    // Door has no state called Filling. A listener matches on the sender's name and the event
    // text, so the text need not name a state.
    EXPECT_EQ(entity(1).getCurrentState(), "Moved");
}

TEST_F(EntitiesControllerTest, AListenRecordNamingNoEntityIsReportedOnceAndNeverMet) {
    scene.setLevel("pier", {door(), listener("Lamp", "Dorr", "Open")});
    scene.build();
    // Comparing the whole list checks the wording and also that nothing else was reported.
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"entity Lamp in state Idle listens to no entity: Dorr"});
    scene.controller->onHeroEvent(0, "Bubble", 0);
    EXPECT_EQ(entity(1).getCurrentState(), "Idle");
}

TEST_F(EntitiesControllerTest, AnEntityOutOfPlayHasNoSubscriptionsAndItsDisposeIsHeard) {
    scene.setLevel(
        "pier", {door(), entityRecord("Ghost,0,0,0,Dispose", "", {stateRecord("Idle", {{7, "0,Moved,Door,Open"}})}),
                 entityRecord("Lamp,0,0,0,Idle", "",
                              {stateRecord("Idle", {{7, "0,Gone,Door,Gone/1,Dispose,Door,Open"}}), stateRecord("Gone"),
                               stateRecord("Moved")}),
                 listener("Owl", "Lamp", "Dispose")});
    // Ghost starts in Dispose although its only record is for Idle, so being out of play needs no
    // state record.
    const auto controller = scene.build();
    EXPECT_EQ(entity(1).getCurrentState(), "Dispose");
    EXPECT_FALSE(entity(1).canUpdate());
    scene.controller->onHeroEvent(0, "Bubble", 0);  // Door opens: Lamp goes out of play
    EXPECT_EQ(entity(2).getCurrentState(), "Dispose");
    EXPECT_EQ(entity(3).getCurrentState(), "Moved") << "the listeners of Dispose were told";
    // Dispose has no record in Lamp's data, so there is no state data to return; callers must
    // allow for null here.
    EXPECT_EQ(entity(2).getCurrentStateData(), nullptr);
}

TEST_F(EntitiesControllerTest, APassNeverReachesAListenerThatSubscribedDuringIt) {
    // Door/Open moves Bell to Ready, whose listen records subscribe Bell to Door/Open
    // again: Bell must not be told twice in one pass.
    scene.setLevel("pier",
                   {door(), entityRecord("Bell,0,0,0,Idle", "",
                                         {stateRecord("Idle", {{7, "0,Ready,Door,Open"}}),
                                          stateRecord("Ready", {{7, "0,Rung,Door,Open"}}), stateRecord("Rung")})});
    scene.build();
    scene.controller->onHeroEvent(0, "Bubble", 0);
    // Rung would mean that the same pass had also walked the subscription made on entering Ready.
    EXPECT_EQ(entity(1).getCurrentState(), "Ready");
}

TEST_F(EntitiesControllerTest, EntitiesThatNotifyEachOtherForEverAreStopped) {
    // Every state fires "go" at its first frame and moves on when the other entity
    // fires: once set off, the two would answer each other for ever.
    const auto pinger = [](const std::string& name, const std::string& other) {
        // A and B point at each other because it is entering a state that fires "go" again. Ping's
        // event moves Pong to B, Pong's moves Ping to B, Ping's moves Pong back to A, and so on.
        return entityRecord(name + ",0,0,0,A", "",
                            {stateRecord("A", {{7, "0,B," + other + ",go"}, {8, "go,Custom,1"}}),
                             stateRecord("B", {{7, "0,A," + other + ",go"}, {8, "go,Custom,1"}})});
    };
    scene.setLevel("pier", {pinger("Ping", "Pong"), pinger("Pong", "Ping")});
    scene.build();
    // Drops whatever was reported while building, so the check below sees only what this dispatch
    // causes.
    errors.clear();
    entity(0).hasEvent->dispatch(0, "Custom", "go");
    // The two take turns, so which name is reported depends on where the depth limit falls; either
    // is accepted.
    EXPECT_TRUE(errors.contains("entity events nested too deep at Pong/go") ||
                errors.contains("entity events nested too deep at Ping/go"))
        << (errors.empty() ? "no report" : errors.messages().front());
}

TEST_F(EntitiesControllerTest, AScenePlaysItsFirst150EntitiesAndReportsTheRest) {
    std::vector<std::string> many;
    for (int i = 0; i < 152; ++i) {
        many.push_back(entityRecord("E" + std::to_string(i) + ",0,0,0,Idle", "", {stateRecord("Idle")}));
    }
    scene.setLevel("crowd", many);
    scene.build();
    EXPECT_EQ(scene.controller->numEntities(), 150);
    EXPECT_TRUE(errors.contains("a scene has at most 150 entities; crowd has 152 and plays the first 150"));
    scene.controller->dispose();
    // The pool is shared by the whole test program, so zero also relies on earlier tests having
    // given their entities back.
    EXPECT_EQ(com::kovra::memory::ObjectPools::EntityPool.usedCount(), 0) << "all went back to the pool";
    scene.controller = nullptr;
}

TEST_F(EntitiesControllerTest, DisposalReturnsEveryEntityAndForgetsTheScene) {
    scene.setLevel("pier", {door(), listener("Lamp", "Door", "Open")});
    // This second handle keeps the controller alive after the fixture's own is reset, so it can
    // still be questioned below.
    auto controller = scene.build();
    // A weak pointer does not keep the entity alive itself, so expired() tells whether the pool
    // still holds it.
    const std::weak_ptr<EntityComposer> first = controller->entities()[0];
    int heard = 0;
    controller->hasCompleted->add([&](const std::string&) { ++heard; });
    controller->dispose();
    scene.controller = nullptr;
    EXPECT_EQ(controller->numEntities(), 0);
    EXPECT_EQ(AppCommunicationHelper::getEntityComposer(0), nullptr);
    ASSERT_FALSE(first.expired()) << "pooled, not freed";
    EXPECT_EQ(first.lock()->getCurrentState(), "Dispose");
    EXPECT_EQ(first.lock()->hasEvent->numListeners(), 0u);
    // An entity lying in the pool must no longer reach its old controller, so this event has to go
    // unheard.
    first.lock()->hasEvent->dispatch(0, "Level", "x");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(com::kovra::memory::ObjectPools::EntityPool.usedCount(), 0);
}

TEST(EntitiesEventsControllerTest, FreedSlotsKeepTheirPlaceAndAKeyWithoutListenersIsDropped) {
    EntitiesController controller;
    orvanta::levels::entities::EntitiesEventsController table(controller);
    const auto listen = [](const std::string& name, const std::string& type) {
        return std::vector{std::make_shared<orvanta::data::entity::EntityListenEventData>(name, type)};
    };
    table.pushEvents(listen("Door", "Open"), 3);
    table.pushEvents(listen("Door", "Open"), 5);
    // Entity 3 is already listed under this key; a repeat must not add a second entry, or it would
    // be told twice.
    table.pushEvents(listen("Door", "Open"), 3);
    ASSERT_NE(table.listenersOf("Door/Open"), nullptr);
    EXPECT_EQ(*table.listenersOf("Door/Open"), (std::vector<int>{3, 5}));
    table.clearEvents(listen("Door", "Open"), 3);
    // The freed place becomes -1 and 5 stays at index 1, so a pass walking the list by index
    // neither skips nor repeats an entity when one leaves midway.
    EXPECT_EQ(*table.listenersOf("Door/Open"), (std::vector<int>{-1, 5}));
    table.clearEvents(listen("Door", "Open"), 5);
    // With 5 gone too, only freed places would remain, so the key itself goes and the lookup gives
    // null.
    EXPECT_EQ(table.listenersOf("Door/Open"), nullptr);
    table.pushEvents(listen("Door", "Open"), 7);
    // Had the old list been kept, this would read -1, -1, 7.
    EXPECT_EQ(*table.listenersOf("Door/Open"), (std::vector<int>{7})) << "a fresh list";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
