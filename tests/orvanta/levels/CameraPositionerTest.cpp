/*
 * Checks which camera entry a harbour scene starts with, given the scene the player comes from and
 * the items picked. The fixture reads a level file and an inventory into MainData, and each test
 * then sets previousLevel and the inventory in the LevelStatus singleton before chooseEntry() is
 * called. Both are global state, so the destructor empties them again. An ErrorCapture collects
 * the reports made along the way.
 */
#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/levels/CameraPositioner.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::levels::CameraPositioner;
using orvanta::levels::status::LevelStatus;

std::unique_ptr<platform::io::XmlDocument> readXml(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return platform::io::XmlDocument::parse(text);
}

// A harbour's first scene with a level file and inventory, as the player comes back to
// it: its camera starts at the flagpole only once the flag has been picked.
class CameraPositionerHarbourTest : public ::testing::Test {
protected:
    CameraPositionerHarbourTest() {
        const std::filesystem::path place = std::filesystem::path(PELAGRIN_FIXTURES) / "data" / "camera-entries";
        const auto level = readXml(place / "lev");
        const auto inventory = readXml(place / "inventory");
        // The scenes the positions name are the demo game's.
        platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
        // The fatal assertions of gtest cannot be used in a constructor. Returning early leaves
        // levelData unset, and SetUp() turns that into a failure that skips the test body.
        if (level == nullptr || inventory == nullptr) return;
        MainData::levelData = std::make_shared<orvanta::data::LevelData>("harbour");
        com::kovra::errors::RejectedRecords rejected;
        MainData::levelData->parseData(level->root(), rejected);
        MainData::inventoryData =
            std::make_shared<orvanta::data::inventory::InventoryData>(inventory->root(), rejected);
    }
    ~CameraPositionerHarbourTest() override {
        LevelStatus::getInstance().clear();
        MainData::levelData = nullptr;
        MainData::inventoryData = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(MainData::levelData, nullptr);
        ASSERT_NE(MainData::inventoryData, nullptr);
    }

    // As a member it exists before the constructor body runs, so reports from loading the level
    // and inventory are captured too.
    platform::core::ErrorCapture errors;
};

TEST_F(CameraPositionerHarbourTest, TheFlagEntryHoldsOnlyOnceTheFlagIsPicked) {
    struct Case {
        std::string previous;
        bool flagPicked;
        int x;
    };
    // 683 is the answer when no dock entry fits. The 420 entry needs the dock as previous scene,
    // the 900 entry needs the dock and the picked flag.
    const std::vector<Case> cases = {
        {"harbourDock", false, 420},  // back from the dock before the flag: the quay
        {"harbourDock", true, 900},   // back from the dock with the flag: the flagpole
        {"workshop", true, 683},      // the flag counts only on the way back from the dock
        {"", false, 683},
    };
    auto& status = LevelStatus::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE("coming from '" + c.previous + "'" + (c.flagPicked ? " with the flag" : ""));
        // clear() and init() drop the flag picked in the case before, so the new item is picked
        // after them.
        status.clear();
        status.inventory->init();
        status.previousLevel = c.previous;
        if (c.flagPicked) status.inventory->pickItem(orvanta::data::entity::StoredItemsData("flag"));
        ASSERT_EQ(status.inventory->isPicked("flag"), c.flagPicked);

        const auto entry = CameraPositioner::chooseEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->x, c.x);
        EXPECT_EQ(entry->item.value_or(""), c.x == 900 ? "flag" : "");
    }
    // The message is built just when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CameraPositionerHarbourTest, APositionFromASceneTheGameLacksIsToldOnceAndNeverHolds) {
    // Entry 1 is the quay's: with its scene renamed, coming from harbourDock without the flag
    // gives 683 where it gave 420 before.
    MainData::levelData->cameraData[1]->level = "harbourDockX";
    auto& status = LevelStatus::getInstance();
    status.inventory->init();
    status.previousLevel = "harbourDock";
    // The second round would add a second notice if the first report were not remembered.
    for (int round = 0; round < 2; ++round) {
        const auto entry = CameraPositioner::chooseEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->x, 683);
    }
    ASSERT_EQ(errors.notices().size(), 1u) << ::testing::PrintToString(errors.notices());
    EXPECT_NE(errors.notices().front().find("plays without its previous scene harbourDockX"), std::string::npos)
        << errors.notices().front();
    EXPECT_NE(errors.notices().front().find("(no previous scene harbourDockX)"), std::string::npos);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
