#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/view/CameraController.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityTimelineEvents.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/RecordingGameCenter.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singleton.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::GameCenterController;
using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::status::LevelStatus;
using orvanta::menu::testing::RecordingGameCenter;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;

class EntityTimelineEventsTest : public ::testing::Test {
protected:
    EntityComposer& entity(int id) { return *scene.controller->entities().at(static_cast<std::size_t>(id)); }

    ErrorCapture errors;
    SceneFixture scene;
};

TEST_F(EntityTimelineEventsTest, AStateWithoutAnimationFiresFrameOneOnceAndMovesOnAtOnce) {
    scene.setLevel("pier",
                   {entityRecord("Bell,0,0,0,Ring", "",
                                 {stateRecord("Ring", {{8, "ding,Custom,1"}, {9, "0,Still,,0"}, {10, "bong,1,0"}}),
                                  stateRecord("Still")}),
                    entityRecord("Owl,0,0,0,Asleep", "",
                                 {stateRecord("Asleep", {{7, "0,Awake,Bell,ding"}}), stateRecord("Awake")})});
    std::vector<std::string> heard;
    scene.build();
    EXPECT_EQ(entity(0).getCurrentState(), "Still") << "changed during its set-up";
    EXPECT_EQ(scene.sounds->played, std::vector<std::string>{"bong@0"});
    EXPECT_EQ(entity(1).getCurrentState(), "Asleep") << "Owl did not exist yet when Bell rang";
    scene.step(3);
    EXPECT_EQ(scene.sounds->played.size(), 1u);
}

// Damaged content: two states without animation that complete into each other. Each
// change would start the next inside itself, for ever. The scene plays first in a child
// process: should the changes run away there, its stack overflows, not this program's,
// whose other tests still report.
TEST_F(EntityTimelineEventsTest, StatesCompletingIntoEachOtherAtOnceMoveOnAChangeAFrame) {
    scene.setLevel("room",
                   {entityRecord("Bomb,0,0,0,Tick", "",
                                 {stateRecord("Tick", {{9, "0,Tock,,0"}, {10, "tick,1,0"}}),
                                  stateRecord("Tock", {{9, "0,Tick,,0"}, {10, "tock,1,0"}}), stateRecord("Defused")})});
    {
        const std::string style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                scene.build();
                scene.step(4);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << "the changes never came to rest";
        GTEST_FLAG_SET(death_test_style, style);
        if (HasFailure()) return;
    }
    scene.build();
    EXPECT_EQ(entity(0).getCurrentState(), "Tock") << "one instant completion happens at once";
    std::vector<std::string> states;
    for (int i = 0; i < 4; ++i) {
        scene.step();
        states.push_back(entity(0).getCurrentState());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Tick", "Tock", "Tick", "Tock"}));
    EXPECT_EQ(scene.sounds->played,
              (std::vector<std::string>{"tick@0", "tock@0", "tick@0", "tock@0", "tick@0", "tock@0"}));
    EXPECT_EQ(errors.messages(),
              std::vector<std::string>{"entity Bomb: instant completions in a row (Tock to Tick); each waits for "
                                       "the next frame"});

    // A paused entity's waiting change waits on; a change from elsewhere takes its place.
    scene.controller->setPause(true);
    scene.step(3);
    EXPECT_EQ(entity(0).getCurrentState(), "Tock");
    scene.controller->setPause(false);
    entity(0).changeState("Defused");
    scene.step(2);
    EXPECT_EQ(entity(0).getCurrentState(), "Defused");
}

// Lamp: a bubble action leads into A; A, B and C have no animation and complete A to B
// to C to D.
TEST_F(EntityTimelineEventsTest, AfterOneInstantCompletionTheNextWaitsForTheNextFrame) {
    scene.setLevel("room", {entityRecord("Lamp,0,0,0,Off", "",
                                         {stateRecord("Off", {{6, "0,0,0,0/0,A,,0"}}),
                                          stateRecord("A", {{9, "0,B,,0"}}), stateRecord("B", {{9, "0,C,,0"}}),
                                          stateRecord("C", {{9, "0,D,,0"}}), stateRecord("D")})});
    scene.build();
    entity(0).heroAction(0);
    std::vector<std::string> states{entity(0).getCurrentState()};
    for (int i = 0; i < 3; ++i) {
        scene.step();
        states.push_back(entity(0).getCurrentState());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"B", "C", "D", "D"}));
}

// Entities on a headless stage whose states can show "te_swing", a four-frame clip that
// loops: a timeline left armed would meet each of its frames again on every loop.
class EntityTimelineOnStageTest : public test_support::BehaviourScene {
protected:
    static constexpr const char* SWING = "te_swing";

    // Before every test: the shared registries it fills are emptied after each one.
    void SetUp() override {
        BehaviourScene::SetUp();
        ASSERT_TRUE(test_library::loadPermanent("timeline_events",
                                                {test_library::symbol(SWING, 4, {test_library::frameMarker(4)})}));
    }
    // One frame as the game runs it: the stage moves the clips, then the scene updates.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            host.tick();
            scene.step();
        }
    }
};

TEST_F(EntityTimelineOnStageTest, ALevelEventIsSentOnceAndDisarmsTheTimeline) {
    build({entityRecord("Gate,0,0,0,Shut", "",
                        {stateRecord("Shut", {{6, "0,0,0,0/0,Open,,1"}}),
                         stateRecord("Open", {{4, std::string(SWING) + ",11,0"}, {8, "LevelCompleted,Level,3"}})})});
    std::vector<std::string> completed;
    scene.controller->hasCompleted->add([&](const std::string& event) { completed.push_back(event); });
    entity(0).heroAction(0);
    ASSERT_EQ(entity(0).getCurrentState(), "Open");
    ASSERT_TRUE(entity(0).viewEntity().hasView());
    ASSERT_TRUE(entity(0).events().isArmed()) << "a state with frames to go through reads them";

    // Three loops of the swing pass its third frame three times.
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        frame();
        seen.push_back(entity(0).viewEntity().view()->currentFrame());
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3), 3) << "the clip loops on";
    EXPECT_EQ(completed, std::vector<std::string>{"LevelCompleted"});
    EXPECT_EQ(std::count(events.begin(), events.end(), "0:Level:LevelCompleted"), 1);
    EXPECT_FALSE(entity(0).events().isArmed());
}

// A state whose animation no library holds shows nothing, but it still takes the time of
// the entity's other moves (LostAnimationLength) before it leads on (a snake's lost rise
// as long as its sink),
// held by a pause as a shown animation is; an entity with no other animation (an arrival)
// leads on at once.
TEST_F(EntityTimelineOnStageTest, AStateWhoseAnimationIsLostTakesTheTimeOfTheEntitysOtherMoves) {
    build({entityRecord("Snake,0,0,0,Empty", "",
                        {stateRecord("Empty"), stateRecord("Appear", {{4, "te_lost,11,0"}, {9, "0,Sink,,0"}}),
                         stateRecord("Sink", {{4, std::string(SWING) + ",11,0"}, {9, "0,Empty,,0"}})}),
           entityRecord("Arrival,0,0,0,Waiting", "",
                        {stateRecord("Waiting"), stateRecord("Arrive", {{4, "te_lost,11,0"}, {9, "0,Done,,0"}}),
                         stateRecord("Done")})});
    const auto framesIn = [this](const std::string& state) {
        int frames = 0;
        for (; entity(0).getCurrentState() == state && frames < 100; ++frames) frame();
        return frames;
    };
    entity(0).changeState("Appear");
    EXPECT_FALSE(entity(0).viewEntity().hasView());
    scene.controller->setPause(true);
    frame(10);
    EXPECT_EQ(entity(0).getCurrentState(), "Appear") << "paused";
    scene.controller->setPause(false);
    const int rise = framesIn("Appear");
    EXPECT_EQ(rise, framesIn("Sink"));
    EXPECT_GT(rise, 1);
    EXPECT_EQ(entity(0).getCurrentState(), "Empty");

    entity(1).changeState("Arrive");
    EXPECT_EQ(entity(1).getCurrentState(), "Done");
}

// The timeline hands the camera only an effect it plays as written, and the game service
// only an achievement the game has, as TimelineNames finds them: what they would not take
// was told as the scene opened, and a misspelt achievement stored as given would never be
// the one meant.
TEST_F(EntityTimelineOnStageTest, OnlyAnEffectTheCameraPlaysAndAnAchievementTheGameHasAreHandedOn) {
    // A facade of the test's own over a recording back end; the next test gets the game's.
    RecordingGameCenter* service = nullptr;
    GameCenterController::setPlatformBackEnd([&service] {
        auto backEnd = std::make_unique<RecordingGameCenter>();
        service = backEnd.get();
        return backEnd;
    });
    platform::core::Singleton<GameCenterController>::set(std::make_shared<GameCenterController>(nullptr));
    GameCenterController::setPlatformBackEnd(nullptr);
    build({entityRecord("Lever,0,0,0,Up", "",
                        {stateRecord("Up"), stateRecord("Shakey", {{8, "Shakey,Camera,1"}}),
                         stateRecord("Wrapped", {{8, "Variation_4294967297_2,Camera,1"}}),
                         stateRecord("Shake", {{8, "Shake,Camera,1"}}),
                         stateRecord("Misspelt", {{8, "harbourLeverX,AchievementsEvt,1"}}),
                         stateRecord("Pulled", {{8, "harbourLever,AchievementsEvt,1"}})})});
    const auto& camera = root->cameraController();
    ASSERT_NE(camera, nullptr);
    for (const char* state : {"Shakey", "Wrapped"}) {
        entity(0).changeState(state);
        EXPECT_FALSE(camera->hasEffect()) << state;
    }
    entity(0).changeState("Shake");
    EXPECT_TRUE(camera->hasEffect());
    entity(0).changeState("Misspelt");
    entity(0).changeState("Pulled");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->calls, std::vector<std::string>{"storeAchievement harbourLever"});
}

TEST_F(EntityTimelineEventsTest, ASoundWaitsForItsItemAndAMissingSoundIsReported) {
    scene.setLevel(
        "pier",
        {entityRecord("Horn,0,0,0,Quiet", "",
                      {stateRecord("Quiet", {{6, "0,0,0,0/0,Blow,,1/1,Hush,,1"}}),
                       stateRecord("Blow", {{10, "toot,1,0,rope"}}), stateRecord("Hush", {{10, "null,1,0"}})})},
        R"(<item name="rope" asset="r"/>)");
    scene.build();
    entity(0).heroAction(0);
    EXPECT_TRUE(scene.sounds->played.empty());
    entity(0).changeState("Quiet");
    LevelStatus::getInstance().inventory->pickItem(StoredItemsData("rope"));
    entity(0).changeState("Blow");
    EXPECT_EQ(scene.sounds->played, std::vector<std::string>{"toot@0"});
    entity(0).changeState("Hush");
    EXPECT_TRUE(errors.contains("missing sound 1entity Horn state Hush"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
