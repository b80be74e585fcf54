#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/InitialStateSetter.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::components::InitialStateSetter;
using orvanta::levels::status::InventoryItem;
using orvanta::levels::status::LevelStatus;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;

const std::string ITEMS = R"(<item name="key" asset="k"/><item name="rope" asset="r"/>)";

// Entity 0, the gate, is Broken on arrival from the dock with the key (used up) and the
// rope (kept), and Open on arrival from anywhere else; the rules are tried by priority,
// not in file order. Entity 1, the crate, has no rules.
std::vector<std::string> scene() {
    const std::vector<std::string> states{stateRecord("Shut"), stateRecord("Open"), stateRecord("Broken")};
    return {entityRecord("Gate,0,0,0,Shut", "All,Open,2/dock,Broken,1,key#1,rope#0", states),
            entityRecord("Crate,0,0,0,Shut", "", states)};
}

int itemStatus(const std::string& item) { return LevelStatus::getInstance().inventory->getItem(item)->status(); }

TEST(InitialStateSetterTest, TheFirstRuleThatHoldsGivesTheStateAndUsesUpOnlyItsUsedItems) {
    struct Case {
        std::string previousLevel;
        std::vector<std::string> picked;
        std::optional<std::string> state;
        int keyAfter;
        int ropeAfter;
    };
    constexpr int EMPTY = InventoryItem::EMPTY;
    constexpr int PICKED = InventoryItem::PICKED;
    constexpr int USED = InventoryItem::USED;
    const std::vector<Case> cases{
        // The first scene of the place: no rule applies, whatever is held.
        {"", {"key", "rope"}, std::nullopt, PICKED, PICKED},
        {"dock", {"key", "rope"}, "Broken", USED, PICKED},
        // A rule that fails on its second item leaves the first one held.
        {"dock", {"key"}, "Open", PICKED, EMPTY},
        {"cave", {"key", "rope"}, "Open", PICKED, PICKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from '" << c.previousLevel << "' with " << c.picked.size() << " items");
        SceneFixture fixture;
        fixture.setLevel("pier", scene(), ITEMS);
        for (const std::string& item : c.picked) LevelStatus::getInstance().inventory->pickItem(StoredItemsData(item));
        LevelStatus::getInstance().previousLevel = c.previousLevel;

        EXPECT_EQ(InitialStateSetter::getInitialState(0), c.state);
        EXPECT_EQ(itemStatus("key"), c.keyAfter);
        EXPECT_EQ(itemStatus("rope"), c.ropeAfter);
    }
}

TEST(InitialStateSetterTest, AnEntityWithoutRulesOrOutsideTheSceneHasNone) {
    SceneFixture fixture;
    fixture.setLevel("pier", scene(), ITEMS);
    LevelStatus::getInstance().previousLevel = "dock";
    for (const int id : {1, 2, -1}) EXPECT_EQ(InitialStateSetter::getInitialState(id), std::nullopt) << id;
}

// A rule naming a scene the game lacks never applies, and is told with what that costs:
// the look it chooses, or the scene when its state puts the hero down (every scene starts
// with him inside, and the boat's docking is how he comes ashore from that scene).
TEST(InitialStateSetterTest, ARuleFromASceneTheGameLacksIsToldOnceWithWhatItCostsAndNeverApplies) {
    const struct {
        std::vector<std::string> entities;
        std::optional<std::string> state;
        std::string told;
    } cases[] = {
        {scene(), "Open", "the scene pier plays without its previous scene dock: its level file"},
        {{entityRecord("Boat,0,0,0,Moored", "dock,Docking,1",
                       {stateRecord("Moored"), stateRecord("Docking", {{1, "Docking,0,,40/0/1,,"}})})},
         std::nullopt,
         "the scene pier cannot be played: its level file"},
    };
    // The demo game has no scene "dock": the rules from the dock name nothing.
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    for (const auto& [entities, state, told] : cases) {
        SCOPED_TRACE(told);
        platform::core::ErrorCapture errors;
        SceneFixture fixture;
        fixture.setLevel("pier", entities, ITEMS);
        for (const char* item : {"key", "rope"}) LevelStatus::getInstance().inventory->pickItem(StoredItemsData(item));
        LevelStatus::getInstance().previousLevel = "harbour";
        EXPECT_EQ(InitialStateSetter::getInitialState(0), state);
        EXPECT_EQ(InitialStateSetter::getInitialState(0), state);
        EXPECT_EQ(itemStatus("key"), InventoryItem::PICKED);
        ASSERT_EQ(errors.notices().size(), 1u) << ::testing::PrintToString(errors.notices());
        EXPECT_NE(errors.notices().front().find(told), std::string::npos) << errors.notices().front();
        EXPECT_NE(errors.notices().front().find("(no previous scene dock"), std::string::npos);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
