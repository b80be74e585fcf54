#include <memory>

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

// The place "harbour" of the demo game is walked on the ground file its content
// generator writes: the quay, the harbour wall and the capstan.
TEST(DemoGroundTest, TheHarbourHasItsQuayWallAndCapstan) {
    const auto previousFolder = platform::io::AppFolders::applicationFolder();
    const auto previousLevel = MainData::levelData;
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    MainData::levelData = std::make_shared<LevelData>("harbour");
    platform::core::ErrorCapture errors;
    TerrainData& terrain = TerrainData::getInstance();
    terrain.readGround();
    platform::io::AppFolders::setApplicationFolder(previousFolder);
    MainData::levelData = previousLevel;

    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    ASSERT_EQ(terrain.numGrounds(), 3);
    EXPECT_EQ(terrain.getType(0), TerrainData::HORIZONTAL);
    EXPECT_EQ(terrain.getType(1), TerrainData::VERTICAL);
    EXPECT_EQ(terrain.getType(2), TerrainData::ANGLE);

    const auto* quay = terrain.getGroundPosition(0, 700);
    ASSERT_NE(quay, nullptr);
    EXPECT_EQ(quay->x, 700);
    EXPECT_EQ(quay->y, 600);
    EXPECT_NE(terrain.getGroundPosition(0, 0), nullptr);
    EXPECT_NE(terrain.getGroundPosition(0, 1365), nullptr);
    EXPECT_EQ(terrain.getGroundPosition(0, 1366), nullptr);

    const auto* wall = terrain.getGroundPosition(1, 400);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->x, 1250);
    EXPECT_EQ(wall->y, 400);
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

    // Beside the wall, above the quay: the wall is nearer.
    EXPECT_EQ(terrain.closestGroundByPosition(1240, 500), 1);
    EXPECT_EQ(terrain.closestGroundByPosition(300, 590), 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
