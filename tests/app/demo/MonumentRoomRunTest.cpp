#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

enum Monument { ARCHITECTURE, DOOR, BRIDGE, STEPS_LEFT_UP, STEPS_LEFT_DOWN, STEPS_RIGHT_UP, STEPS_RIGHT_DOWN, BEACON };
// A tap finds a column by its straight wall (11 on the left, 12 on the right); the steps
// put the hero on the column's climb.
enum Ground { TERRACE = 6, RIGHT_CLIMB = 14, LEFT_CLIMB = 15 };

// The program's monument room: its behaviour, MonumentFloor, turns a tap on a column into
// the walk round by the terraces.
class MonumentRoomRunTest : public test_support::RoomFixture {
protected:
    MonumentRoomRunTest() : RoomFixture("monument") {}

    struct Target {
        int frame, ground, target;
    };
    // Ticks until the hero stands still, keeping every new walk target a tap gave and
    // whether the hero was ever drawn turned off upright on the way.
    void walk(std::vector<Target>& targets, int frames) {
        for (int i = 0; i < frames; ++i) {
            const int before = hero().newPosition();
            tick();
            if (hero().newPosition() != before)
                targets.push_back({frame - scriptStart, hero().currentGround(), hero().newPosition()});
            const auto& view = hero().graphicalView();
            if (view.rotation() != 0 || view.scaleY() != 1) leftUpright = true;
        }
    }

    bool leftUpright = false;
};

TEST_F(MonumentRoomRunTest, TapsOnTheColumnsWalkTheHeroRoundByTheTerracesEndsUpToTheBeacon) {
    ASSERT_TRUE(enter());
    EXPECT_EQ(hero().currentGround(), TERRACE) << "the door lets the hero in onto the terrace";
    EXPECT_EQ(hero().x(), 300);
    EXPECT_EQ(state(BRIDGE), "IdleRight");
    play("monument-walk.txt");

    // The left column from the terrace, the bridge turned right: the target is the
    // terrace's left end, which the steps turn into the climb to the tap.
    std::vector<Target> targets;
    walk(targets, 103);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front().frame, 12);
    EXPECT_EQ(targets.front().ground, TERRACE);
    EXPECT_EQ(targets.front().target, 0) << "forced to the left end, not the tap's x 80";
    EXPECT_EQ(hero().currentGround(), LEFT_CLIMB);
    EXPECT_NEAR(hero().y(), 350, 5);
    EXPECT_FALSE(hero().isWalking());
    EXPECT_FALSE(leftUpright) << "the hero climbs the column upright, not lying on its face";

    // Down onto the terrace: the column's far end, then the tap's own x.
    targets.clear();
    walk(targets, 152);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front().ground, LEFT_CLIMB);
    EXPECT_EQ(targets.front().target, 2000) << "forced beyond the column's foot";
    EXPECT_EQ(hero().currentGround(), TERRACE);
    EXPECT_NEAR(hero().x(), 600, 1);
    EXPECT_EQ(hero().speed(), 5) << "back at its walking pace off the column";

    // The right column: beyond the terrace's right end, then up to the tap's y.
    targets.clear();
    walk(targets, 183);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front().ground, TERRACE);
    EXPECT_EQ(targets.front().target, 2000);
    EXPECT_EQ(hero().currentGround(), RIGHT_CLIMB);
    EXPECT_NEAR(hero().y(), 270, 5) << "within a step of the tap";
    EXPECT_FALSE(leftUpright) << "upright down the column, along the terrace and up again";
    EXPECT_TRUE(hero().getBubbleController().isShown()) << "the beacon's bubble over the hero";
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "room_monument", 2, 16));

    // The beacon lights and the room completes.
    ASSERT_TRUE(tickUntil([&] { return state(BEACON) == "Lit"; }, 10));
    EXPECT_TRUE(tickUntil([&] { return scene()->isCompleted(); }, 60));
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
