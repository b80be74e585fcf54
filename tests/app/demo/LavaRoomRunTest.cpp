#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/display/DisplayObject.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

enum Lava { GROUND1, GROUND2, GROUND3, GROUND4, GROUND5, GROUND6, SNAKE, HERO_BOMB, BOMB };
const double TILES[] = {150, 350, 550, 815, 1015, 1215};

// The tile opposite the one nearest to x (the lower one on a tie).
double oppositeOf(double x) {
    int nearest = 0;
    for (int n = 1; n < 6; ++n) {
        if (int(std::abs(x - TILES[n])) < int(std::abs(x - TILES[nearest]))) nearest = n;
    }
    return TILES[nearest < 3 ? nearest + 3 : nearest - 3];
}

// The program's lava room: its behaviour, LavaRoom, raises the snake and moves the bombs.
class LavaRoomRunTest : public test_support::RoomFixture {
protected:
    LavaRoomRunTest() : RoomFixture("lava") {}
};

TEST_F(LavaRoomRunTest, TheSnakeRisesOppositeTheHeroOnceItReachedTheFirstTile) {
    ASSERT_TRUE(enter());
    play("lava-walk.txt");
    struct Rise {
        int frame, heroX;
        double snakeX, heroBombX, bombX;
    };
    std::vector<Rise> rises;
    for (int i = 0; i < 600; ++i) {
        const bool hidden = state(SNAKE) == "Empty1";
        tick();
        if (hidden && state(SNAKE) == "Appear1") {
            rises.push_back(
                {frame - scriptStart, hero().x(), entity(SNAKE).x(), entity(HERO_BOMB).x(), entity(BOMB).x()});
            if (rises.size() == 3) {
                tick(12);
                // The bombs are drawn where they were moved, not only where they stand in data.
                for (const int id : {HERO_BOMB, BOMB, SNAKE}) {
                    EXPECT_EQ(entity(id).viewEntity().viewObject()->x(), rises.back().snakeX) << entity(id).name();
                }
                EXPECT_TRUE(test_support::matchesGolden(host().frame(), "room_lava", 2, 16));
            }
        }
    }
    ASSERT_GE(rises.size(), 4U);
    // The first rise comes as the hero walking left gets within 30 px of tile 1 (5 px a
    // frame); each later one 41 hidden frames after the snake sank (20 frames rising, 30
    // waiting, 20 sinking): from tile 1, on the way across (tile 3), and from tile 5.
    const std::vector<std::pair<int, int>> expected = {{111, 178}, {220, 150}, {329, 645}, {438, 1015}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rises[i].frame, expected[i].first) << i;
        EXPECT_EQ(rises[i].heroX, expected[i].second) << i;
    }
    EXPECT_EQ(rises[2].snakeX, 1215);
    EXPECT_EQ(rises[3].snakeX, 350);
    for (const auto& rise : rises) {
        EXPECT_EQ(rise.snakeX, oppositeOf(rise.heroX)) << "frame " << rise.frame;
        EXPECT_EQ(rise.heroBombX, rise.snakeX);
        EXPECT_EQ(rise.bombX, rise.snakeX);
    }
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
