#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/background/TerrainData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::LevelData;
using orvanta::data::MainData;
using orvanta::levels::background::TerrainData;

// The scene's ground as the game reads it from the ground file the content generator
// writes; a report fails the test.
TerrainData& groundOf(const std::string& scene) {
    const auto previousFolder = platform::io::AppFolders::applicationFolder();
    const auto previousLevel = MainData::levelData;
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    MainData::levelData = std::make_shared<LevelData>(scene);
    platform::core::ErrorCapture errors;
    TerrainData& terrain = TerrainData::getInstance();
    terrain.readGround();
    platform::io::AppFolders::setApplicationFolder(previousFolder);
    MainData::levelData = previousLevel;
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
    return terrain;
}

// The place "harbour" of the demo game is walked on the ground file its content
// generator writes: the quay, the ladder up the harbour wall and the capstan.
TEST(DemoGroundTest, TheHarbourHasItsQuayLadderAndCapstan) {
    TerrainData& terrain = groundOf("harbour");
    ASSERT_EQ(terrain.numGrounds(), 3);
    EXPECT_EQ(terrain.getType(0), TerrainData::HORIZONTAL);
    // The ladder turns the hero by its points' angle, 0: he climbs it upright.
    EXPECT_EQ(terrain.getType(1), TerrainData::VERTICAL_ANGLED);
    EXPECT_EQ(terrain.getType(2), TerrainData::ANGLE);

    const auto* quay = terrain.getGroundPosition(0, 700);
    ASSERT_NE(quay, nullptr);
    EXPECT_EQ(quay->x, 700);
    EXPECT_EQ(quay->y, 600);
    EXPECT_NE(terrain.getGroundPosition(0, 0), nullptr);
    EXPECT_NE(terrain.getGroundPosition(0, 1365), nullptr);
    EXPECT_EQ(terrain.getGroundPosition(0, 1366), nullptr);

    const auto* ladder = terrain.getGroundPosition(1, 400);
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->x, 1065);
    EXPECT_EQ(ladder->y, 400);
    EXPECT_EQ(ladder->angle, std::optional<double>(0));
    EXPECT_NE(terrain.getGroundPosition(1, 250), nullptr);
    EXPECT_NE(terrain.getGroundPosition(1, 600), nullptr);
    EXPECT_EQ(terrain.getGroundPosition(1, 249), nullptr);

    const auto* capstan = terrain.getGroundPosition(2, 90);
    ASSERT_NE(capstan, nullptr);
    EXPECT_NEAR(capstan->x, 650, 1e-9);
    EXPECT_NEAR(capstan->y, 440, 1e-9);
    EXPECT_NE(terrain.getGroundPosition(2, 359), nullptr);
    EXPECT_EQ(terrain.getGroundPosition(2, 360), nullptr);
    ASSERT_NE(terrain.getCenterPosition(2), nullptr);
    EXPECT_EQ(terrain.getCenterPosition(2)->x, 650);
    EXPECT_EQ(terrain.getCenterPosition(2)->y, 330);

    EXPECT_EQ(terrain.closestGroundByPosition(300, 590), 0);
}

// The bay is a cove of its own: a flat jetty, a sand bank rising from it, the ring further
// right and higher up, and the ladder up the cliff where the harbour has its tower's.
TEST(DemoGroundTest, TheBayHasAGroundOfItsOwn) {
    TerrainData& terrain = groundOf("harbourBay");
    ASSERT_EQ(terrain.numGrounds(), 3);
    const struct {
        int x;
        double y;
    } bank[] = {{110, 600}, {340, 600}, {700, 570}, {900, 570}, {1100, 600}};
    for (const auto& point : bank) {
        const auto* ground = terrain.getGroundPosition(0, point.x);
        ASSERT_NE(ground, nullptr) << point.x;
        EXPECT_NEAR(ground->y, point.y, 1e-9) << point.x;
    }
    const auto* ladder = terrain.getGroundPosition(1, 300);
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->x, 1065);
    ASSERT_NE(terrain.getCenterPosition(2), nullptr);
    EXPECT_EQ(terrain.getCenterPosition(2)->x, 780);
    EXPECT_EQ(terrain.getCenterPosition(2)->y, 300);
}

// The monument's floor turns a tap into a walk by the line nearest to it, which is never
// an angled one: each column is a straight wall where a tap finds it, and beside it the
// climb the hero goes up upright, an angled line on the same points.
TEST(DemoGroundTest, ATapOnAMonumentColumnFindsItsWallAndTheHeroClimbsBesideIt) {
    constexpr int TERRACE = 6;
    const struct { int wall, climb, x; } columns[] = {{11, 15, 180}, {12, 14, 1080}};
    TerrainData& terrain = groundOf("monument");
    EXPECT_EQ(terrain.getType(TERRACE), TerrainData::HORIZONTAL);
    EXPECT_EQ(terrain.closestGroundByPosition(600, 590), TERRACE);
    for (const auto& column : columns) {
        SCOPED_TRACE(column.x);
        EXPECT_EQ(terrain.getType(column.wall), TerrainData::VERTICAL);
        EXPECT_EQ(terrain.getType(column.climb), TerrainData::VERTICAL_ANGLED);
        for (const int y : {250, 400, 611}) {
            const auto* wall = terrain.getGroundPosition(column.wall, y);
            const auto* climb = terrain.getGroundPosition(column.climb, y);
            ASSERT_NE(wall, nullptr) << y;
            ASSERT_NE(climb, nullptr) << y;
            EXPECT_EQ(wall->x, column.x);
            EXPECT_EQ(climb->x, column.x);
            EXPECT_EQ(climb->y, wall->y);
            EXPECT_EQ(climb->angle, std::optional<double>(0));
        }
        EXPECT_EQ(terrain.closestGroundByPosition(column.x, 300), column.wall);
        EXPECT_EQ(terrain.closestGroundByPosition(column.x - 20, 520), column.wall);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
