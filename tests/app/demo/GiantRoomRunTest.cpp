#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "platform/io/AppFolders.h"
#include "support/GoldenImage.h"
#include "support/TestOutput.h"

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
            EXPECT_TRUE(test_support::matchesGolden(host().frame(), "room_giant", 2, 16));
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

// The hero comes into the room where no hand reaches: standing there while the hands
// rest and sweep in over the bomb round after round, none of them is ever drawn on him.
TEST_F(GiantRoomRunTest, TheHeroComesInClearOfTheHands) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    int guarded = 0;
    int handOnHero = 0;
    for (int i = 0; i < 240; ++i) {
        tick();
        const auto heroBounds = hero().graphicalView().getBounds(&host().stage());
        for (const Giant hand : {HAND_RIGHT, HAND_LEFT}) {
            if (state(hand) == "Protect") ++guarded;
            const auto view = entity(hand).viewEntity().viewObject();
            if (view != nullptr && view->visible() && heroBounds.intersects(view->getBounds(&host().stage()))) {
                ++handOnHero;
            }
        }
    }
    EXPECT_GT(guarded, 0) << "the hands guard the bomb meanwhile";
    EXPECT_EQ(handOnHero, 0) << "frames of a hand drawn on the hero";
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

// Wherever a player walks the hero, to the bomb or past it to the fuse box, the hands
// rest and sweep in over the bomb above his head, with a gap a player sees.
TEST_F(GiantRoomRunTest, TheHeroWalksUnderTheHandsWithAGapAboveHim) {
    constexpr double GAP = 20;  // stage pixels between a hand and the hero's box
    struct Stop {
        const char* where;
        int x;
    };
    const std::vector<Stop> stops = {
        {"under the left hand", 405}, {"at the bomb", 683}, {"under the right hand", 960}, {"at the fuse box", 1055}};
    ASSERT_TRUE(enter());
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.where);
        int guarded = 0;
        int handNearHero = 0;
        const auto watch = [&] {
            tick();
            const auto box = hero().graphicalView().getBounds(&host().stage());
            const platform::display::Rectangle heroBounds(box.x - GAP, box.y - GAP, box.width + 2 * GAP,
                                                          box.height + 2 * GAP);
            for (const Giant hand : {HAND_RIGHT, HAND_LEFT}) {
                if (state(hand) == "Protect") ++guarded;
                const auto view = entity(hand).viewEntity().viewObject();
                if (view != nullptr && view->visible() && heroBounds.intersects(view->getBounds(&host().stage()))) {
                    ++handNearHero;
                }
            }
        };
        const auto floor = onStage(stop.x, 600);
        host().tap(floor.x, floor.y);
        watch();
        for (int frame = 0; frame < waitFrames && !heroStands(); ++frame) watch();
        ASSERT_TRUE(heroStands());
        EXPECT_NEAR(hero().currentPosition(), stop.x, 10);
        for (int frame = 0; frame < 60; ++frame) watch();
        EXPECT_GT(guarded, 0) << "the hands guard the bomb meanwhile";
        EXPECT_EQ(handNearHero, 0) << "frames of a hand within " << GAP << " pixels of the hero";
    }
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

// The giant room with its library emptied: no state of the room has an animation, so each
// completes as soon as it starts, and the bomb's two states complete into each other.
class DamagedGiantRoomRunTest : public test_support::RoomFixture {
protected:
    DamagedGiantRoomRunTest() : RoomFixture("giant") {
        const auto folder = test_support::scratchFolder("DamagedGiantRoom") / "app";
        std::filesystem::remove_all(folder);
        std::filesystem::copy(PELAGRIN_DEMO_APP, folder, std::filesystem::copy_options::recursive);
        std::ofstream(folder / "levels" / "giant" / "giant.swf", std::ios::trunc);
        // Before the first frame: nothing has been read of the room yet.
        platform::io::AppFolders::setApplicationFolder(folder);
    }
};

TEST_F(DamagedGiantRoomRunTest, TheBombMovesOnAChangeAFrameAndTheRoomPlaysOn) {
    ASSERT_TRUE(enter());
    std::vector<std::string> bomb;
    for (int i = 0; i < 120; ++i) {
        tick();
        bomb.push_back(state(BOMB));
    }
    EXPECT_TRUE(std::adjacent_find(bomb.begin(), bomb.end()) == bomb.end()) << "a change each frame";
    EXPECT_TRUE(std::all_of(bomb.begin(), bomb.end(), [](const std::string& s) { return s == "Tick" || s == "Tock"; }));
    EXPECT_TRUE(scene()->isPlaying());
    EXPECT_TRUE(errors.contains("giant.swf")) << "the damaged library is reported";
    EXPECT_EQ(std::count_if(
                  errors.messages().begin(), errors.messages().end(),
                  [](const std::string& message) { return message.starts_with("entity BombUp: instant completions"); }),
              1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
