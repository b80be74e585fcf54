/*
 * Checks an entity from set-up to release: which state it starts in, how bubble actions, events
 * and start delays change it, when it is out of play, and how long its behaviour object lives.
 * Tests describe entities as text records, let the scene fixture build them, drive them through
 * changeState, heroAction, receiveEvent or steps, and read back the state, the logged sounds and
 * the captured errors. Behaviours are registered by name before the scene is built and
 * unregistered afterwards, since the registry outlasts a test. The last group adds a headless
 * stage to see which animation frame is shown.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "orvanta/levels/specialFunctionalities/Imports.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::entities::components::EntityViewComponent;
using orvanta::levels::specialFunctionalities::BasicFunctionality;
using orvanta::levels::specialFunctionalities::Imports;
using orvanta::levels::status::InventoryStatus;
using orvanta::levels::status::LevelStatus;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;

const std::string ITEMS = R"(<item name="key" asset="k"/><item name="rope" asset="r"/><item name="coin" asset="c"/>)";

class EntityComposerTest : public ::testing::Test {
protected:
    // The id is the entity's place among the records passed to setLevel, counted from 0; at()
    // throws if there is no such entity.
    EntityComposer& entity(int id) { return *scene.controller->entities().at(static_cast<std::size_t>(id)); }
    InventoryStatus& inventory() { return *LevelStatus::getInstance().inventory; }
    void pick(const std::string& item) { inventory().pickItem(StoredItemsData(item)); }

    // Declared before the scene and therefore destroyed after it, so the capture also covers the
    // scene's own clean-up.
    ErrorCapture errors;
    SceneFixture scene;
};

// The rule is the InitialStateSetter's, which the composer asks when it builds an entity.
TEST_F(EntityComposerTest, TheStartStateIsTheRuleOverTheStoredOverTheDefault) {
    // Gate: default Shut; stored Open when pier was left; a rule from "dock" with the key
    // picked (and used) gives Broken.
    const std::string gate =
        entityRecord("Gate,0,0,0,Shut", "dock,Broken,1,key#1/harbour,Ajar,2",
                     {stateRecord("Shut"), stateRecord("Open"), stateRecord("Broken"), stateRecord("Ajar")});
    // The rule's other scene, harbour, is looked up among the demo game's scenes.
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    scene.setLevel("pier", {gate}, ITEMS);
    scene.build();
    EXPECT_EQ(entity(0).getCurrentState(), "Shut") << "first scene of the place: no rule applies";

    LevelStatus::getInstance().previousLevel = "pier";
    // Written straight into the field, without going through changeState, so that storeLevel saves
    // something other than the default Shut. Storing has to come before dispose, because a
    // disposed entity's state reads "Dispose".
    entity(0).currentState = "Open";
    LevelStatus::getInstance().storeLevel(scene.controller->entities());
    scene.controller->dispose();
    scene.controller = nullptr;

    LevelStatus::getInstance().previousLevel = "dock";
    scene.build();
    EXPECT_EQ(entity(0).getCurrentState(), "Open") << "stored, and the rule's key is not picked";
    scene.controller->dispose();

    // Picking the key is what separates this build from the last one, so it is what turns Open
    // into Broken. Applying the rule also spends the key, which the USED status shows.
    pick("key");
    scene.build();
    EXPECT_EQ(entity(0).getCurrentState(), "Broken");
    EXPECT_EQ(inventory().getItem("key")->status(), orvanta::levels::status::InventoryItem::USED);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(EntityComposerTest, TheBubbleOffersTheFirstActionItsItemsAllow) {
    // The expected value is the number of the offered action, -1 for a bubble with no action
    // available, or -2 for no bubble at all.
    struct Case {
        std::string bubble;
        int expected;
    };
    // Actions are tried in order. In the fourth case action 0 needs the coin, which is not picked,
    // so action 1 with its empty item is offered; in the fifth the picked rope already satisfies
    // action 0, and action 1 is not reached.
    const std::vector<Case> cases{
        {"", -2},                                    // no bubble
        {"0,0,0,0", -1},                             // no actions
        {"0,0,0,0/0,Open,key,0/1,Open,coin,1", -1},  // every action needs an item not picked
        {"0,0,0,0/0,Open,coin,0/1,Open,,1", 1},      // the empty item wins over a later picked one
        {"0,0,0,0/0,Open,rope,0/1,Open,,1", 0},      // rope is picked
    };
    std::vector<std::string> records;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::map<int, std::string> fields;
        // Field 6 holds the bubble. For the first case it is left out altogether, which is what
        // makes -2 differ from the bubble without actions.
        if (!cases[i].bubble.empty()) fields[6] = cases[i].bubble;
        records.push_back(
            entityRecord("E" + std::to_string(i) + ",0,0,0,S", "", {stateRecord("S", fields), stateRecord("Open")}));
    }
    scene.setLevel("pier", records, ITEMS);
    // Picking has to follow setLevel, because that is where the inventory gets initialised.
    pick("rope");
    scene.build();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(entity(static_cast<int>(i)).actionForBubble(), cases[i].expected) << cases[i].bubble;
    }
}

TEST_F(EntityComposerTest, ABubbleActionUsesItsItemUnlessItKeepsIt) {
    // Makes a box with a single action. The action's last number decides what happens to its item:
    // 1 keeps it, 0 uses it up.
    const auto box = [](const std::string& name, const std::string& action) {
        return entityRecord(name + ",0,0,0,Shut", "",
                            {stateRecord("Shut", {{6, "0,0,0,0/" + action}}), stateRecord("Open")});
    };
    scene.setLevel("pier", {box("Kept", "0,Open,rope,1"), box("Used", "0,Open,key,0")}, ITEMS);
    pick("rope");
    pick("key");
    scene.build();
    // Neither -1 nor 5 names an action of the box, so it stays Shut and its rope is not spent.
    entity(0).heroAction(-1);
    entity(0).heroAction(5);
    EXPECT_EQ(entity(0).getCurrentState(), "Shut");
    EXPECT_TRUE(errors.contains("entity Kept has no bubble action 5"));
    entity(0).heroAction(0);
    entity(1).heroAction(0);
    EXPECT_EQ(entity(0).getCurrentState(), "Open");
    EXPECT_EQ(entity(1).getCurrentState(), "Open");
    // Both boxes opened, so the difference lies in the items alone: the rope's action ends in 1
    // and the key's in 0.
    EXPECT_TRUE(inventory().isPicked("rope"));
    EXPECT_FALSE(inventory().isPicked("key"));
}

TEST_F(EntityComposerTest, AListenRecordWithAnItemNotPickedLetsALaterOneDecide) {
    // Both listen records in field 7 wait for Door to reach Open. The first needs the key, which
    // is not picked here, so it is passed over and the second, which needs no item, turns the lamp
    // Dim instead of Bright.
    scene.setLevel("pier",
                   {entityRecord("Lamp,0,0,0,Off", "",
                                 {stateRecord("Off", {{7, "0,Bright,Door,Open,key,0/1,Dim,Door,Open,,0"}}),
                                  stateRecord("Bright"), stateRecord("Dim")})},
                   ITEMS);
    scene.build();
    // The event is handed over directly, so the scene needs no Door entity. Shut matches neither
    // record and changes nothing.
    entity(0).receiveEvent("Door", "Shut");
    EXPECT_EQ(entity(0).getCurrentState(), "Off");
    entity(0).receiveEvent("Door", "Open");
    EXPECT_EQ(entity(0).getCurrentState(), "Dim");
}

TEST_F(EntityComposerTest, AStartDelayHoldsTheComponentsBackForThatManyUpdates) {
    // The 3 at the end of Blow's header is its start delay, and field 10 carries the sound that
    // reveals when its components start.
    scene.setLevel("pier", {entityRecord("Horn,0,0,0,Quiet", "",
                                         {stateRecord("Quiet", {{6, "0,0,0,0/0,Blow,,1"}}),
                                          stateRecord("Blow", {{1, "Blow,0,,,,3"}, {10, "toot,1,0"}})})});
    scene.build();
    entity(0).heroAction(0);
    // Three updates pass in silence while the delay runs out, and the sound comes with the fourth,
    // not the third.
    for (int update = 1; update <= 3; ++update) {
        scene.step();
        EXPECT_TRUE(scene.sounds->played.empty()) << "update " << update;
    }
    scene.step();
    EXPECT_EQ(scene.sounds->played, std::vector<std::string>{"toot@0"});
}

TEST_F(EntityComposerTest, AnEntityOutOfPlayStaysOutWhateverAsksIt) {
    // Dispose is not among Ghost's declared states; as a start state it puts the entity out of
    // play from the build on.
    scene.setLevel("pier", {entityRecord("Ghost,0,0,0,Dispose", "", {stateRecord("Idle")}),
                            entityRecord("Crate,0,0,0,Idle", "", {stateRecord("Idle"), stateRecord("Open")})});
    scene.build();
    EntityComposer& ghost = entity(0);
    EXPECT_FALSE(ghost.canUpdate());
    // Resuming must not simply switch updates back on, or a pause of the whole scene would revive
    // entities that are out of play.
    ghost.setPause(true);
    ghost.setPause(false);
    EXPECT_FALSE(ghost.canUpdate()) << "resuming leaves it out";
    // Idle is a state Ghost does declare, so the refusal comes from being out of play and not from
    // an unknown name.
    ghost.changeState("Idle");
    EXPECT_EQ(ghost.getCurrentState(), "Dispose");

    // A name nothing declared (its level file's are checked as it is read) breaks the scene.
    entity(1).changeState("Nowhere");
    EXPECT_EQ(entity(1).getCurrentState(), "Idle");
    EXPECT_TRUE(errors.contains("has a damaged record (no state Nowhere of the entity Crate)"))
        << ::testing::PrintToString(errors.messages());
    EXPECT_TRUE(orvanta::data::DamageNotice::toldUnplayable());
}

TEST_F(EntityComposerTest, AReleasedEntityIsBackInThePoolAndLivesAgainForTheNextScene) {
    scene.setLevel("pier", {entityRecord("Crate,0,0,0,Idle", "", {stateRecord("Idle"), stateRecord("Open")})});
    scene.build();
    // The shared pointer keeps the entity reachable after the controller has let go of it, while
    // the weak pointer watches the record without keeping it alive.
    const std::shared_ptr<EntityComposer> crate = scene.controller->entities()[0];
    const std::weak_ptr<orvanta::data::entity::EntityData> record = crate->entityData();
    scene.controller->dispose();
    scene.controller = nullptr;
    // The level data is dropped as well, so that expired() below tells whether the released entity
    // still holds on to the record.
    orvanta::data::MainData::levelData = nullptr;
    EXPECT_EQ(crate->getCurrentState(), "Dispose");
    EXPECT_EQ(crate->angle, -1);
    EXPECT_TRUE(record.expired()) << "the pool keeps nothing of the level that ended";
    crate->changeState("Open");
    EXPECT_EQ(crate->getCurrentState(), "Dispose") << "released: nothing changes";

    // Name, state and angle all differ from Crate's, so a value left over from the earlier life
    // would show. The angle, for one, goes from -1 after the release to 30. The test compares
    // values and does not check that the same object is reused.
    scene.setLevel("dock", {entityRecord("Barrel,5,6,30,Full", "", {stateRecord("Full")})});
    scene.build();
    EXPECT_EQ(entity(0).name(), "Barrel");
    EXPECT_EQ(entity(0).getCurrentState(), "Full");
    EXPECT_EQ(entity(0).angle, 30);
    EXPECT_TRUE(entity(0).canUpdate());
}

// A behaviour that turns every request for "Open" into "Locked" and counts its updates.
class Lock : public BasicFunctionality {
public:
    using BasicFunctionality::BasicFunctionality;
    // The counters are static because the entity owns the instance and may dispose of it before
    // the test reads them; for the same reason a test has to reset them itself.
    static inline int updates = 0;
    static inline int disposed = 0;
    std::string changeState(const std::string& newState) override { return newState == "Open" ? "Locked" : newState; }
    void update() override { ++updates; }
    void dispose() override {
        ++disposed;
        BasicFunctionality::dispose();
    }
};

TEST_F(EntityComposerTest, ABehaviourNamedByTheStateRewritesChangesAndIsDisposedWhenNoLongerNamed) {
    // The registry key is the full dotted name, while the state records below carry just the last
    // part, Lock, as the fifth value of their header.
    Imports::registerEntityBehaviour("orvanta.levels.specialFunctionalities.Lock",
                                     [](EntityComposer* entity) { return std::make_unique<Lock>(entity); });
    Lock::updates = 0;
    Lock::disposed = 0;
    scene.setLevel("pier", {entityRecord("Door,0,0,0,Shut", "",
                                         {stateRecord("Shut", {{1, "Shut,0,,,Lock,"}}),
                                          stateRecord("Locked", {{1, "Locked,0,,,Lock,"}}), stateRecord("Open"),
                                          stateRecord("Free")}),
                            entityRecord("Odd,0,0,0,S", "", {stateRecord("S", {{1, "S,0,,,Unknown,"}})})});
    scene.build();
    EXPECT_EQ(Lock::updates, 1) << "once when the components start";
    EXPECT_TRUE(errors.contains("no entity behaviour Unknown for entity Odd"));
    const BasicFunctionality* first = entity(0).dynamicClass.get();
    // Door does declare an Open state, so ending up in Locked can come only from the behaviour's
    // rewrite.
    entity(0).changeState("Open");
    EXPECT_EQ(entity(0).getCurrentState(), "Locked");
    EXPECT_EQ(Lock::disposed, 0) << "Locked names the same class: the instance stays";
    EXPECT_EQ(entity(0).dynamicClass.get(), first);
    scene.step();
    // Three updates in all: one at the build, one when Locked's components start, and one for this
    // step.
    EXPECT_EQ(Lock::updates, 3);
    // The behaviour is asked about this change too and passes Free through unchanged. Free names
    // no class, so the instance is disposed.
    entity(0).changeState("Free");
    EXPECT_EQ(Lock::disposed, 1);
    EXPECT_FALSE(entity(0).hasDynamicClass);
    Imports::unregisterEntityBehaviour("orvanta.levels.specialFunctionalities.Lock");
}

// Counts the instances built and disposed, their updates and the requests each saw.
class Counted : public BasicFunctionality {
public:
    explicit Counted(EntityComposer* entity) : BasicFunctionality(entity) { ++built; }
    static inline int built = 0;
    static inline int disposed = 0;
    static inline int updates = 0;
    static inline std::vector<std::string> seen;
    // Returns the request unchanged, so recording it has no influence on which state comes next.
    std::string changeState(const std::string& newState) override {
        seen.push_back(newState);
        return newState;
    }
    void update() override { ++updates; }
    void dispose() override {
        ++disposed;
        BasicFunctionality::dispose();
    }
};

class BehaviourLifetimeTest : public EntityComposerTest {
protected:
    void SetUp() override {
        Imports::registerEntityBehaviour("orvanta.levels.specialFunctionalities.Counted",
                                         [](EntityComposer* entity) { return std::make_unique<Counted>(entity); });
        // Both names build the same C++ type. A change from Counted to Other therefore shows
        // whether a new instance is made because the name in the record differs.
        Imports::registerEntityBehaviour("orvanta.levels.specialFunctionalities.Other",
                                         [](EntityComposer* entity) { return std::make_unique<Counted>(entity); });
        // The counters are reset before the build below, whose state A creates the first instance,
        // so a test starts with built at 1.
        Counted::built = 0;
        Counted::disposed = 0;
        Counted::updates = 0;
        Counted::seen.clear();
        // A names the class; B too, walking the hero in; F too, after a delay of 2; C names
        // another; D none; E none, walking the hero in.
        scene.setLevel(
            "pier",
            {entityRecord("Witch,0,0,0,A", "",
                          {stateRecord("A", {{1, "A,0,,,Counted,"}}), stateRecord("B", {{1, "B,0,320/0,,Counted,"}}),
                           stateRecord("F", {{1, "F,0,,,Counted,2"}}), stateRecord("C", {{1, "C,0,,,Other,"}}),
                           stateRecord("D"), stateRecord("E", {{1, "E,0,320/0,,,"}})})});
        scene.build();
    }
    void TearDown() override {
        Imports::unregisterEntityBehaviour("orvanta.levels.specialFunctionalities.Counted");
        Imports::unregisterEntityBehaviour("orvanta.levels.specialFunctionalities.Other");
    }
};

// Kept, the instance still has no say until its next state runs, as none would be there.
TEST_F(BehaviourLifetimeTest, OneInstanceServesARunOfStatesAndSitsOutEachEntry) {
    // Building the scene has already counted an update, so the checks compare with this baseline
    // and not with zero.
    const int updatesBefore = Counted::updates;
    // The 320/0 in B's header sends the hero walking. The fake hero keeps the callback, so the
    // entity stays between states until the test calls arrive().
    entity(0).changeState("B");
    ASSERT_TRUE(entity(0).isChangingState()) << "B waits for the hero's walk";
    EXPECT_TRUE(entity(0).hasDynamicClass) << "B names its class: kept";
    // A request made during the walk is dropped: it does not reach the behaviour, and after the
    // arrival the entity is in B, not C.
    entity(0).changeState("C");
    scene.step();
    EXPECT_EQ(Counted::seen, (std::vector<std::string>{"B"})) << "the request made during the walk passed it by";
    EXPECT_EQ(Counted::updates, updatesBefore) << "not updated during the walk";
    scene.hero->arrive();
    EXPECT_EQ(entity(0).getCurrentState(), "B");
    EXPECT_EQ(Counted::updates, updatesBefore + 1) << "once when B's components start";

    // F has a delay of 2 and no step follows, so the delay is still running when A is requested.
    // Unlike a request during a walk, this one is carried out at once, though the behaviour is not
    // consulted.
    entity(0).changeState("F");
    ASSERT_TRUE(entity(0).hasDelay());
    entity(0).changeState("A");
    EXPECT_EQ(entity(0).getCurrentState(), "A") << "asked during F's delay, unchanged";
    EXPECT_EQ(Counted::seen, (std::vector<std::string>{"B", "F"}));
    entity(0).changeState("D");
    EXPECT_EQ(Counted::seen, (std::vector<std::string>{"B", "F", "D"})) << "A runs: asked again";
    EXPECT_EQ(Counted::built, 1);
    EXPECT_EQ(Counted::disposed, 1) << "D names no class";
}

TEST_F(BehaviourLifetimeTest, AnotherClassNoClassDisposeAndReleaseEachEndTheInstance) {
    struct Case {
        std::vector<std::string> changes;
        bool release;
        int built;
        int disposed;
    };
    // For {"D", "A"}, D disposes the first instance and A builds a second, which gives built 2 and
    // disposed 1. For {"E"} the hero does not arrive, so the count of 1 shows that the old
    // instance ends when the walk begins.
    const std::vector<Case> cases{
        {{"C"}, false, 2, 1},        // replaced by another class
        {{"D"}, false, 1, 1},        // dropped by a state without class
        {{"Dispose"}, false, 1, 1},  // out of play
        {{}, true, 1, 1},            // the scene ends
        {{"D", "A"}, false, 2, 1},   // back to the class after a state without: built again
        {{"E"}, false, 1, 1},        // left for a walk into a state without class: ended at once
    };
    for (const Case& c : cases) {
        scene.controller->dispose();
        scene.build();
        // Set after the rebuild, so that disposing the previous case's instance does not count;
        // the 1 stands for the instance that state A has just built.
        Counted::built = 1;
        Counted::disposed = 0;
        for (const std::string& change : c.changes) entity(0).changeState(change);
        if (c.release) scene.controller->dispose();
        EXPECT_EQ(Counted::built, c.built) << ::testing::PrintToString(c.changes);
        EXPECT_EQ(Counted::disposed, c.disposed) << ::testing::PrintToString(c.changes);
        // Builds a scene again so that the dispose at the top of the next pass, or in the
        // fixture's destructor, meets a live one.
        if (c.release) scene.build();
    }
}

// Entities on a headless stage whose states can show "ec_lamp", a four-frame clip that
// loops, as a library clip or rasterised.
class EntityComposerOnStageTest : public test_support::BehaviourScene {
protected:
    static constexpr const char* LAMP = "ec_lamp";

    // This static function hides the base class's one of the same name, so the base set-up has to
    // be called explicitly. The load result is kept in a static and asserted in SetUp, where a
    // failure stops the test concerned.
    static void SetUpTestSuite() {
        BehaviourScene::SetUpTestSuite();
        lampLoaded_ = test_library::loadPermanent("composer_lamp",
                                                  {test_library::symbol(LAMP, 4, {test_library::frameMarker(4)})});
    }
    void SetUp() override {
        BehaviourScene::SetUp();
        ASSERT_TRUE(lampLoaded_);
        com::kovra::bitmap::BitmapLibrary::getInstance().addLevelAnimations({LAMP}, {}, 1);
    }
    void TearDown() override {
        BehaviourScene::TearDown();
        com::kovra::bitmap::BitmapLibrary::getInstance().clearAllLevelAnimations();
    }
    // One frame as the game runs it: the stage moves the clips, then the scene updates.
    void frame() {
        // The order matters for the frame numbers expected below: a clip that is started during
        // the scene's update does not move before the next tick.
        host.tick();
        scene.step();
    }
    int shownFrame() { return entity(0).viewEntity().view()->currentFrame(); }

private:
    static inline bool lampLoaded_ = false;
};

// A scene come back to sets its entities up in their stored states; one whose state has
// a start delay shows it from the scene's first frame, as it was left.
TEST_F(EntityComposerOnStageTest, AnEntitySetUpInADelayedStateHoldsItsFirstPictureUntilItsTimelineStarts) {
    // The whole scenario runs once for each kind of view. The fixture lives through both passes,
    // so the sounds and the level status are cleared at the start of each.
    for (const int kind : {EntityViewComponent::VECTOR, EntityViewComponent::BITMAP}) {
        SCOPED_TRACE(kind);
        scene.sounds->played.clear();
        LevelStatus::getInstance().clear();
        LevelStatus::getInstance().previousLevel = "dock";
        const std::string shown = std::string(LAMP) + ",11," + std::to_string(kind);
        const std::string lamp =
            entityRecord("Lamp,0,0,0,Dark", "",
                         {stateRecord("Dark"), stateRecord("Lit", {{1, "Lit,0,,,,3"}, {4, shown}, {10, "hum,1,0"}})});
        build({lamp});
        // The state is set directly, stored, and picked up by the second build, which therefore
        // comes up in Lit although the record's default is Dark.
        entity(0).currentState = "Lit";
        LevelStatus::getInstance().storeLevel(scene.controller->entities());
        scene.controller->dispose();
        build({lamp});
        scene.controller->init();
        ASSERT_EQ(entity(0).getCurrentState(), "Lit");
        ASSERT_TRUE(entity(0).viewEntity().hasView()) << "shown from the set-up on";
        EXPECT_NE(entity(0).viewEntity().viewObject()->parent(), nullptr);

        // A pause during the delay leaves the picture where it is.
        scene.controller->setPause(true);
        scene.controller->setPause(false);
        // With a delay of 3 the picture stands on frame 1 and no sound plays for three frames. The
        // fourth starts the timeline and plays the sound, but its tick has already passed, so the
        // clip moves to frame 2 on the fifth.
        for (int update = 1; update <= 3; ++update) {
            frame();
            EXPECT_EQ(shownFrame(), 1) << "update " << update;
            EXPECT_TRUE(scene.sounds->played.empty()) << "update " << update;
        }
        frame();
        EXPECT_EQ(scene.sounds->played, std::vector<std::string>{"hum@0"}) << "the timeline starts on frame 1";
        EXPECT_EQ(shownFrame(), 1);
        frame();
        EXPECT_EQ(shownFrame(), 2) << "and the animation with it";
        scene.controller->dispose();
        // The fixture's destructor disposes any controller that is not null, so clearing the
        // pointer keeps it from disposing this one a second time.
        scene.controller = nullptr;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
