#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

enum Giant { HAND_RIGHT, HAND_LEFT, BOMB };

// The program's giant room: its behaviour, GiantRoom (a BasicLevel), sends the hands to
// guard the bomb.
class GiantRoomRunTest : public test_support::RoomFixture {
protected:
    GiantRoomRunTest() : RoomFixture("giant") {}
};

TEST_F(GiantRoomRunTest, EveryRoundOfTheBombSendsOneIdleHandToGuardIt) {
    ASSERT_TRUE(enter());
    EXPECT_EQ(state(BOMB), "Tick");
    std::vector<std::string> guards;
    bool pictured = false;
    for (int i = 0; i < 400; ++i) {
        const bool rightBefore = state(HAND_RIGHT) == "Protect";
        const bool leftBefore = state(HAND_LEFT) == "Protect";
        tick();
        if (!rightBefore && state(HAND_RIGHT) == "Protect") guards.push_back("right@" + state(BOMB));
        if (!leftBefore && state(HAND_LEFT) == "Protect") guards.push_back("left@" + state(BOMB));
        if (!pictured && state(HAND_LEFT) == "Protect" && !leftBefore) {
            tick(10);
            pictured = true;
            EXPECT_TRUE(test_support::matchesGolden(host.frame(), "room_giant", 2, 16));
        }
    }
    // The bomb ticks and tocks for 30 frames each and calls on frame 12: a hand answers in
    // every round, never both at once.
    ASSERT_GE(guards.size(), 10U);
    for (const auto& guard : guards)
        EXPECT_TRUE(guard == "right@Tick" || guard == "right@Tock" || guard == "left@Tick" || guard == "left@Tock")
            << guard;
    EXPECT_FALSE(state(HAND_RIGHT) == "Protect" && state(HAND_LEFT) == "Protect");
    EXPECT_TRUE(pictured) << "the left hand guards in 400 frames";
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
