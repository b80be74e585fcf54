/*
 * Checks inventory items whose picked state is worked out from a logic string instead of being
 * stored. Rules are separated by "/" and must all hold; a rule asks either whether an item is held
 * or whether a running entity is in a given state. The fixture supplies three plain items and,
 * where needed, a level with a door and a lamp. The answers are compared while the inventory or
 * the entities change underneath the item, and the broken rules are checked for what they report
 * and how they count.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/status/InventoryLogicItem.h"
#include "orvanta/levels/status/StatusTestData.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::StoredItemsData;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::status::InventoryLogicItem;
using platform::core::ErrorCapture;
using statusTest::RunningEntities;

class InventoryLogicItemTest : public statusTest::StatusTest {
protected:
    InventoryLogicItemTest() {
        statusTest::useInventory("<item name=\"rope\"/><item name=\"coin\"/><item name=\"key\"/>");
        inventory().init();
    }

    // Setting the inventory up again drops what an earlier case picked, so the held items are
    // exactly those in the list.
    void hold(const std::vector<std::string>& items) {
        inventory().init();
        for (const auto& id : items) inventory().pickItem(StoredItemsData(id));
    }

    // A running scene whose entities Door and Lamp are in the given states.
    std::shared_ptr<RunningEntities> runScene(const std::string& door, const std::string& lamp) {
        using statusTest::entity;
        using statusTest::state;
        // The level data declares which entities and states exist, and the scene then gives the
        // current state of each in the same order, so Door is composer 0 and Lamp is composer 1.
        statusTest::useLevel(
            "hall", {entity("Door", {state("Shut"), state("Open")}), entity("Lamp", {state("On"), state("Off")})});
        auto scene = std::make_shared<RunningEntities>(std::vector<std::string>{door, lamp});
        AppCommunicationHelper::entitiesController = scene;
        return scene;
    }
};

// Fields are kind, sense and item. "0,1,rope/0,0,coin" needs the rope held and the coin absent, so
// holding both makes the second rule fail and the whole answer false.
TEST_F(InventoryLogicItemTest, ItemRulesAskTheInventory) {
    struct Case {
        std::string logic;
        std::vector<std::string> held;
        bool picked;
    };
    const std::vector<Case> cases{
        {"0,1,rope/0,0,coin", {}, false},
        {"0,1,rope/0,0,coin", {"rope"}, true},
        {"0,1,rope/0,0,coin", {"rope", "coin"}, false},
        {"0,1,rope/0,1,key", {"rope"}, false},
        {"0,1,rope/0,1,key", {"key", "rope"}, true},
        // Any sense but "1" negates; any kind but 1 is an item rule; extra fields are ignored.
        {"0,0,coin", {}, true},
        {"0,yes,coin", {"coin"}, false},
        {"7,1,rope", {"rope"}, true},
        {"x,1,rope,more,fields", {}, false},
    };
    for (const auto& c : cases) {
        hold(c.held);
        const InventoryLogicItem item(0, "lit", c.logic);
        EXPECT_EQ(item.isPicked(), c.picked) << c.logic << " holding " << ::testing::PrintToString(c.held);
    }
}

// Marking the item itself as picked or used has no effect on the answer: without the rope it is
// false even after picked(), and with the rope it is true even after used().
TEST_F(InventoryLogicItemTest, TheAnswerFollowsTheInventoryNotTheItemsOwnStatus) {
    InventoryLogicItem item(0, "lit", "0,1,rope");
    EXPECT_TRUE(item.hasLogic);
    EXPECT_FALSE(item.isExtra());
    item.picked();
    EXPECT_FALSE(item.isPicked());
    hold({"rope"});
    item.used();
    EXPECT_TRUE(item.isPicked());
}

// Kind 1 takes an entity and a state, and sense 0 turns the question round: "1,0,Lamp,Off" holds
// while the lamp is On. The last case mixes both kinds and fails because nobody holds the rope,
// although the door is open.
TEST_F(InventoryLogicItemTest, StateRulesAskTheRunningEntities) {
    struct Case {
        std::string logic;
        std::string door;
        std::string lamp;
        bool picked;
    };
    const std::vector<Case> cases{
        {"1,1,Door,Open/1,0,Lamp,Off", "Open", "On", true},   {"1,1,Door,Open/1,0,Lamp,Off", "Shut", "On", false},
        {"1,1,Door,Open/1,0,Lamp,Off", "Open", "Off", false}, {"1,1,Lamp,Off", "Open", "Off", true},
        {"1,1,Door,Open/0,1,rope", "Open", "On", false},
    };
    for (const auto& c : cases) {
        const auto scene = runScene(c.door, c.lamp);
        const InventoryLogicItem item(0, "lit", c.logic);
        EXPECT_EQ(item.isPicked(), c.picked) << c.logic << " with " << c.door << ", " << c.lamp;
    }
}

TEST_F(InventoryLogicItemTest, TheRuleFollowsTheEntitiesAsTheyChange) {
    const auto scene = runScene("Shut", "On");
    const InventoryLogicItem item(0, "lit", "1,1,Door,Open");
    EXPECT_FALSE(item.isPicked());
    // The item is not built again, so the changed answer shows that the rule is worked out at each
    // call.
    RunningEntities::setState(*scene->composers[0], "Open");
    EXPECT_TRUE(item.isPicked());
}

TEST_F(InventoryLogicItemTest, AnEntityTheLevelDoesNotKnowIsReportedAndFailsItsRule) {
    // The level's first entity is in the named state: the rule must not fall back on it.
    const auto scene = runScene("Open", "On");
    // The second rule is negated: an unknown entity could pass as "not Shut", and so could the
    // open door if the rule fell back on it. It must fail all the same.
    for (const std::string logic : {"1,1,Ghost,Open", "1,0,Ghost,Shut"}) {
        ErrorCapture errors;
        const InventoryLogicItem item(0, "lit", logic);
        EXPECT_FALSE(item.isPicked()) << logic;
        EXPECT_EQ(errors.messages(), std::vector<std::string>{"inventory logic names an unknown entity: Ghost"});
    }
}

// With no controller to ask, the negated rule fails just like the plain one, and unlike an unknown
// entity this is not reported.
TEST_F(InventoryLogicItemTest, WithoutARunningSceneAStateRuleFailsQuietly) {
    const auto scene = runScene("Open", "On");
    AppCommunicationHelper::entitiesController.reset();
    ErrorCapture errors;
    EXPECT_FALSE(InventoryLogicItem(0, "lit", "1,1,Door,Open").isPicked());
    EXPECT_FALSE(InventoryLogicItem(0, "lit", "1,0,Door,Shut").isPicked());
    EXPECT_TRUE(errors.empty());
}

// A dropped rule no longer counts against the item. The first two strings leave no rule at all,
// which makes the answer true, and the third leaves the rope rule, which holds because the rope is
// held.
TEST_F(InventoryLogicItemTest, AnItemRuleWithoutAnItemIsReportedAndDropped) {
    hold({"rope"});
    for (const std::string logic : {"", "0,1", "0,1,/0,1,rope"}) {
        ErrorCapture errors;
        const InventoryLogicItem item(0, "lit", logic);
        EXPECT_TRUE(errors.contains("inventory logic rule without an item in lit: ")) << logic;
        // Clearing here separates the two moments: the report comes while the item is built, and
        // asking it afterwards adds none.
        errors.clear();
        EXPECT_TRUE(item.isPicked()) << logic;
        EXPECT_TRUE(errors.empty()) << logic;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
