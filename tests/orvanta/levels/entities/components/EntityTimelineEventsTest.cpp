#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityTimelineEvents.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"

using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::status::LevelStatus;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;

namespace {

class EntityTimelineEventsTest : public ::testing::Test {
protected:
    EntityComposer& entity(int id) { return *scene.controller->entities().at(static_cast<std::size_t>(id)); }

    ErrorCapture errors;
    SceneFixture scene;
};

TEST_F(EntityTimelineEventsTest, AStateWithoutAnimationFiresFrameOneOnceAndMovesOnAtOnce) {
    scene.setLevel("pier", {entityRecord("Bell,0,0,0,Ring", "",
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

TEST_F(EntityTimelineEventsTest, ALevelEventIsSentOnceAndDisarmsTheTimeline) {
    scene.setLevel("pier", {entityRecord("Gate,0,0,0,Shut", "",
                                         {stateRecord("Shut", {{6, "0,0,0,0/0,Open,,1"}}),
                                          stateRecord("Open", {{8, "LevelCompleted,Level,1"}})})});
    scene.build();
    std::vector<std::string> completed;
    scene.controller->hasCompleted->add([&](const std::string& event) { completed.push_back(event); });
    entity(0).heroAction(0);
    scene.step(3);
    EXPECT_EQ(completed, std::vector<std::string>{"LevelCompleted"});
    EXPECT_FALSE(entity(0).events().isArmed());
}

TEST_F(EntityTimelineEventsTest, ASoundWaitsForItsItemAndAMissingSoundIsReported) {
    scene.setLevel("pier", {entityRecord("Horn,0,0,0,Quiet", "",
                                         {stateRecord("Quiet", {{6, "0,0,0,0/0,Blow,,1/1,Hush,,1"}}),
                                          stateRecord("Blow", {{10, "toot,1,0,rope"}}),
                                          stateRecord("Hush", {{10, "null,1,0"}})})},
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

}  // namespace
