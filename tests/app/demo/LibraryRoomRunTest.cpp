#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The floor pieces are the scene's entities, ground by ground, tile by tile, ground 1
// without its tiles 6 to 8.
int pieceId(int ground, int tile) {
    int id = ground * 13 + tile - 1;
    if (ground > 1 || (ground == 1 && tile > 8)) id -= 3;
    return id;
}

// The program's library room: its behaviour, LibraryFloor, shows the floor pieces round
// the hero.
class LibraryRoomRunTest : public test_support::RoomFixture {
protected:
    LibraryRoomRunTest() : RoomFixture("library") {}

    bool shown(int ground, int tile) const {
        const std::string s = state(pieceId(ground, tile));
        return s == "Appear" || s == "Idle";
    }
};

TEST_F(LibraryRoomRunTest, TheFloorShowsOnlyAroundTheWalkingHero) {
    ASSERT_TRUE(enter());
    ASSERT_EQ(scene()->entitiesController()->numEntities(), 51) << "49 floor pieces, the lectern and the arrival";
    EXPECT_EQ(entity(pieceId(3, 13)).name(), "Ground3x13");
    EXPECT_EQ(entity(pieceId(2, 1)).name(), "Ground2x01");
    tick(5);
    for (int tile = 1; tile <= 13; ++tile) EXPECT_FALSE(shown(0, tile)) << "nothing shows before the hero walks";

    play("library-walk.txt");
    bool sawSeven = false;
    for (int i = 0; i < 200; ++i) {
        tick();
        if (hero().isWalking() && hero().x() > 640) sawSeven = sawSeven || (shown(0, 6) && shown(0, 7) && shown(0, 8));
    }
    EXPECT_TRUE(sawSeven) << "the first walking frame shows the hero's tile and both neighbours";
    EXPECT_FALSE(hero().isWalking());
    EXPECT_EQ(hero().x(), 150);
    // At tile 2: tiles 1 to 3 stand, every tile it passed is gone again, and the other
    // grounds never showed.
    for (int tile = 1; tile <= 13; ++tile) EXPECT_EQ(shown(0, tile), tile <= 3) << "tile " << tile;
    EXPECT_EQ(state(pieceId(0, 2)), "Idle");
    EXPECT_EQ(state(pieceId(0, 5)), "Empty");
    for (const int ground : {1, 2, 3}) {
        for (const int tile : {1, 5, 13}) EXPECT_EQ(state(pieceId(ground, tile)), "Empty");
    }
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "room_library", 2, 16));
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
