/*
 * Runs LavaRoom one update at a time over six ground tiles, a snake and two bombs. The room waits
 * until the hero comes close to tile 1, then moves the snake and both bombs to the tile opposite
 * his and shows the snake. From then on it counts the frames in which the snake is hidden, and
 * after enough of them moves and shows it again. The tests place the hero and hide the snake by
 * hand, and the room reads both on its next update.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/ColliderData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/InOutData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/specialFunctionalities/LavaRoom.h"
#include "orvanta/levels/specialFunctionalities/LevelBehaviourScene.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::levels::specialFunctionalities::LavaRoom;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::LevelBehaviourScene;
using test_support::stateRecord;

// The six tiles take ids 0 to 5, so tile n is entity n - 1 and these three follow in the order
// lavaScene adds them.
constexpr int SNAKE = 6;
constexpr int HERO_BOMB = 7;
constexpr int BOMB = 8;
const std::string ITEMS = R"(<item name="SnakeWon" asset="w"/>)";

// Tiles 1 to 3 on the left at 100, 300, 500; tiles 4 to 6 at 800, 1000, 1200.
std::vector<std::string> lavaScene(const std::string& snakeState = "Empty1") {
    std::vector<std::string> records;
    // Opposite tiles are three apart: 100 and 800, 300 and 1000, 500 and 1200.
    const int xs[] = {100, 300, 500, 800, 1000, 1200};
    for (int tile = 1; tile <= 6; ++tile) {
        records.push_back(
            entityRecord("Ground" + std::to_string(tile) + "," + std::to_string(xs[tile - 1]) + ",0,0,Idle", "",
                         {stateRecord("Idle")}));
    }
    // Empty1 leads to Appear1 and Empty2 to Appear2. Empty has no such partner, which one of the
    // tests relies on.
    records.push_back(entityRecord("Snake,0,0,0," + snakeState, "",
                                   {stateRecord("Empty1"), stateRecord("Appear1"), stateRecord("Empty2"),
                                    stateRecord("Appear2"), stateRecord("Empty")}));
    // The collider begins 20 to the left of the entity, and Action has an enter and an exit, so
    // the record holds positions that must shift when the room moves the bomb.
    records.push_back(
        entityRecord("HeroBomb,0,0,0,Idle", "",
                     {stateRecord("Idle", {{5, "0,-20,0,40"}}), stateRecord("Action", {{1, "Action,0,5/0,4/0,,"}})}));
    records.push_back(entityRecord("BombThrown,0,0,0,Idle", "", {stateRecord("Idle")}));
    return records;
}

class LavaRoomTest : public ::testing::Test {
protected:
    void SetUp() override { scene.build(lavaScene(), ITEMS); }

    // Declared before the scene, so it is constructed first and destroyed last and captures errors
    // for the scene's whole life.
    ErrorCapture errors;
    LevelBehaviourScene scene;
};

TEST_F(LavaRoomTest, StartsStrictlyInsideThirtyPixelsOfTileOneAndShowsTheSnakeOpposite) {
    LavaRoom room;
    scene.placeHero(0, 130, false);  // exactly 30 px away
    room.update();
    EXPECT_TRUE(room.isWaitingForStart());
    EXPECT_EQ(scene.entity(SNAKE).x(), 0);

    scene.placeHero(0, 129, false);
    room.update();
    EXPECT_FALSE(room.isWaitingForStart());
    EXPECT_TRUE(room.isCycling());
    // The hero is on tile 1, whose opposite is tile 4 at 800.
    for (const int id : {SNAKE, HERO_BOMB, BOMB}) EXPECT_EQ(scene.entity(id).x(), 800) << id;
    EXPECT_EQ(scene.state(SNAKE), "Appear1");
    EXPECT_EQ(scene.state(HERO_BOMB), "Idle");
    // The hero bomb's record follows it, so that its next states stand there.
    const auto& record = *MainData::levelData->entities()[HERO_BOMB];
    EXPECT_EQ(record.x, 800);
    // The new x of 800 plus the collider's offset of -20.
    EXPECT_EQ(record.states().at("Idle")->collider()->initGlobal, 780);
    EXPECT_EQ(record.states().at("Action")->enter()->position, 800);
    EXPECT_EQ(record.states().at("Action")->exit()->position, 800);
}

TEST_F(LavaRoomTest, TheHerosTileIsTheNearestAfterTruncationTheLowerOnATie) {
    struct Case {
        int heroX;
        double snakeX;
    };
    // 400 is midway between tiles 2 and 3: tile 2, snake on 5. 1100: tile 5 and 6 tie, 5
    // wins, snake on 2. 650: tiles 3 and 4 tie, snake on 6.
    const std::vector<Case> cases = {{400, 1000}, {1100, 300}, {650, 1200}, {1210, 500}, {90, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        // The previous case left the snake in Appear2; it has to be hidden again for the new room
        // to start by showing it.
        scene.entity(SNAKE).changeState("Empty1");
        LavaRoom room;
        scene.placeHero(0, 110, false);
        room.update();  // starts the cycle
        // Hidden by the second state this time, so the next showing must be Appear2 and cannot be
        // mistaken for the Appear1 of the start.
        scene.entity(SNAKE).changeState("Empty2");
        scene.placeHero(0, c.heroX, false);
        // The `<=` makes FRAMES_OUT + 1 updates: the snake shows only on the frame after the full
        // count.
        for (int frame = 0; frame <= LavaRoom::FRAMES_OUT; ++frame) room.update();
        EXPECT_EQ(scene.entity(SNAKE).x(), c.snakeX);
        EXPECT_EQ(scene.state(SNAKE), "Appear2");
    }
}

TEST_F(LavaRoomTest, OnlyHiddenFramesCountAndTheFortyFirstShowsTheSnake) {
    LavaRoom room;
    scene.placeHero(0, 100, false);
    room.update();
    // The start has just shown the snake, so it is hidden by hand to let the counting begin.
    scene.entity(SNAKE).changeState("Empty1");
    room.update();  // the frame of the change counts
    // 24 updates after the one above make 25.
    for (int frame = 2; frame <= 25; ++frame) room.update();
    EXPECT_EQ(room.timelapse(), 25);
    scene.entity(SNAKE).changeState("Appear1");
    // Frames with the snake in view leave the count as it is; they neither add to it nor reset it.
    for (int frame = 0; frame < 100; ++frame) room.update();
    EXPECT_EQ(room.timelapse(), 25);
    scene.entity(SNAKE).changeState("Empty1");
    // 25 + 15 = 40 hidden frames, which is still one too few.
    for (int frame = 1; frame <= 15; ++frame) room.update();
    EXPECT_EQ(scene.state(SNAKE), "Empty1");
    room.update();  // the 16th hidden frame of this phase, 41st counted
    EXPECT_EQ(scene.state(SNAKE), "Appear1");
    // Showing the snake starts the count afresh, so the next hidden phase has its full length.
    EXPECT_EQ(room.timelapse(), 0);
}

TEST_F(LavaRoomTest, ASnakeInAnotherHiddenStateIsMovedButKeepsItsState) {
    LavaRoom room;
    scene.entity(SNAKE).changeState("Empty");
    scene.placeHero(0, 1000, false);
    scene.placeHero(0, 100, false);
    room.update();
    EXPECT_EQ(scene.entity(SNAKE).x(), 800);
    EXPECT_EQ(scene.state(SNAKE), "Empty");
}

TEST_F(LavaRoomTest, OnceTheSnakeIsWonNothingMovesAnyMore) {
    LavaRoom room;
    scene.pick("SnakeWon");
    // Close enough to tile 1 to start the cycle, so only the picked item can be holding it back.
    scene.placeHero(0, 100, false);
    for (int frame = 0; frame < 50; ++frame) room.update();
    EXPECT_TRUE(room.isWaitingForStart());
    EXPECT_EQ(scene.entity(SNAKE).x(), 0);
    EXPECT_EQ(scene.state(SNAKE), "Empty1");
}

TEST(LavaRoomMissingPiecesTest, WithoutTileOneTheCycleNeverStartsAndEntityZeroStaysPut) {
    ErrorCapture errors;
    LevelBehaviourScene scene;
    auto records = lavaScene();
    // Removing the first record lowers every later id by one, so SNAKE, HERO_BOMB and BOMB do not
    // fit this scene.
    records.erase(records.begin());  // no Ground1: entity 0 is now Ground2
    scene.build(records, ITEMS);
    LavaRoom room;
    scene.placeHero(0, 100, false);
    for (int frame = 0; frame < 50; ++frame) room.update();
    EXPECT_TRUE(room.isWaitingForStart());
    // 300 is where Ground2 was built. A missing tile taken for entity 0 would put the hero's tile
    // here and could start the cycle or move this entity.
    EXPECT_EQ(scene.entity(0).x(), 300);
    // A tile the room declares it needs is told once, as a scene that cannot be played.
    const std::string told =
        "the scene room cannot be played: its level file /levels/room/lev has a damaged record (no entity Ground1, "
        "which its level behaviour LavaRoom needs)";
    // Compares the whole text and requires exactly one, so 50 updates must not repeat the notice.
    EXPECT_EQ(std::count(errors.notices().begin(), errors.notices().end(), told), 1)
        << ::testing::PrintToString(errors.notices());
}

// The room asks every frame whether the snake is won.
TEST(LavaRoomWithoutItsItemTest, AnInventoryLackingTheWonItemIsReportedOnce) {
    ErrorCapture errors;
    LevelBehaviourScene scene;
    scene.build(lavaScene(), "");
    LavaRoom room;
    // Sixty updates ask for the item again and again, but the message may appear only once.
    for (int frame = 0; frame < 60; ++frame) room.update();
    EXPECT_EQ(std::count(errors.messages().begin(), errors.messages().end(), "Item non existent: SnakeWon"), 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
