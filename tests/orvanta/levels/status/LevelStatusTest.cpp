/*
 * Checks how LevelStatus remembers the entity states of a scene that is left, and what that does
 * to the inventory. A test builds a level from text, sets up composers in chosen states, hands
 * them to storeLevel and reads the stored states back by entity name. Level data, inventory and
 * the singleton are shared by the whole process, so the fixture starts from a reset and then loads
 * its items and the cave level.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/levels/status/StatusTestData.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::status::InventoryItem;
using orvanta::levels::status::LevelStatus;
using platform::core::ErrorCapture;
using statusTest::entity;
using statusTest::RunningEntities;
using statusTest::state;

using Entities = std::vector<std::shared_ptr<EntityComposer>>;

class LevelStatusTest : public statusTest::StatusTest {
protected:
    LevelStatusTest() {
        // The gem is marked as an extra, so once picked it shows up in extrasStored, while the
        // coin shows up in itemsPicked.
        statusTest::useInventory("<item name=\"key\"/><item name=\"coin\"/><item name=\"gem\" extra=\"1\"/>");
        // The base fixture's clear() has left the inventory uninitialized, so it is set up again
        // here, once the item data is in place.
        inventory().init();
        useCave();
    }

    // Door opens with the key (used up) or stays shut; Chest leaves a coin and takes the
    // key when its "opening" state ends; Lamp simply glows.
    static void useCave() {
        // The order gives the entity ids: Door 0, Chest 1, Lamp 2. Calls to scene() list their
        // states in this order, and tests index the composers by it.
        statusTest::useLevel("cave", {entity("Door", {state("shut", "", "", "0,open,key,0"), state("open")}),
                                      entity("Chest", {state("closed"), state("opening", "coin,0,1/gem,0,1", "key,1")}),
                                      entity("Lamp", {state("glow")})});
    }

    // The running scene's composers in these states (a state the entity lacks has no record).
    static Entities scene(const std::vector<std::string>& states) { return RunningEntities(states).composers; }

    LevelStatus& status() { return LevelStatus::getInstance(); }
    // Answers for the level now in MainData, so one name can give different results after
    // useLevel.
    std::optional<std::string> stored(const std::string& name) { return status().getEntityState(name); }
    void pick(const std::string& id) { inventory().pickItem(StoredItemsData(id)); }
    int itemStatus(const std::string& id) { return inventory().getItem(id)->status(); }
};

TEST_F(LevelStatusTest, WithoutTheTokenItIsReportedAndStillWorks) {
    ErrorCapture errors;
    // The null token makes a second object beside the singleton, with its own inventory, which is
    // uninitialized although the fixture's has been set up.
    LevelStatus own(nullptr);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"this is a singleton"});
    ASSERT_NE(own.inventory, nullptr);
    EXPECT_FALSE(own.inventory->isInventoryInitialized());
    own.storeLevel(scene({"shut", "closed", "glow"}));
    EXPECT_EQ(own.getEntityState("Lamp"), "glow");
}

TEST_F(LevelStatusTest, NothingIsStoredBeforeTheFirstSceneChange) {
    for (const std::string name : {"Door", "Lamp", "Ghost"}) EXPECT_EQ(stored(name), std::nullopt) << name;
}

TEST_F(LevelStatusTest, EachEntityIsStoredUnderItsNameInItsCurrentState) {
    status().storeLevel(scene({"shut", "closed", "glow"}));
    EXPECT_EQ(stored("Door"), "shut") << "no completion action applies without the key";
    EXPECT_EQ(stored("Chest"), "closed");
    EXPECT_EQ(stored("Lamp"), "glow");
    EXPECT_EQ(stored("Ghost"), std::nullopt);
    EXPECT_EQ(itemStatus("key"), InventoryItem::EMPTY);
}

TEST_F(LevelStatusTest, AnEntityThatWouldMoveOnByItselfIsStoredInTheNextState) {
    // Picked once the scene stands: set up with the key, the door would move on at once.
    const Entities entities = scene({"shut", "closed", "glow"});
    pick("key");
    status().storeLevel(entities);
    // The door was handed over in "shut". Its completion "0,open,key,0" finds the key, so "open"
    // is stored and the key is spent.
    EXPECT_EQ(stored("Door"), "open");
    EXPECT_EQ(itemStatus("key"), InventoryItem::USED);
    EXPECT_TRUE(inventory().itemsPicked().empty());
}

TEST_F(LevelStatusTest, EndItemsEnterTheInventoryInEntityOrder) {
    // The chest is listed first: its end picks the coin and the gem and uses up the key
    // before the door's completion asks for the key.
    const Entities entities = scene({"shut", "opening", "glow"});
    pick("key");
    status().storeLevel({entities[1], entities[0], entities[2]});
    EXPECT_EQ(stored("Chest"), "opening");
    EXPECT_EQ(stored("Door"), "shut");
    EXPECT_EQ(itemStatus("key"), InventoryItem::USED);
    EXPECT_EQ(inventory().itemsPicked(), std::vector<std::string>{"coin"});
    EXPECT_EQ(inventory().extrasStored, std::vector<std::string>{"gem"});

    // The other way round the door takes the key first, then the chest uses it again.
    status().clear();
    // clear() leaves the inventory uninitialized, so it needs init before the key can be picked
    // anew.
    inventory().init();
    const Entities again = scene({"shut", "opening", "glow"});
    pick("key");
    status().storeLevel(again);
    EXPECT_EQ(stored("Door"), "open");
}

TEST_F(LevelStatusTest, AnEntityInDisposeIsStoredAsDispose) {
    const Entities entities = scene({"shut", "closed", "glow"});
    // Dispose is no state of the level data, so the data pointer is null here and storeLevel has
    // to store the name without it.
    entities[2]->currentState = EntityComposer::DISPOSE;
    entities[2]->currentStateData = nullptr;
    status().storeLevel(entities);
    EXPECT_EQ(stored("Lamp"), "Dispose");
}

TEST_F(LevelStatusTest, LeavingASceneAgainReplacesWhatItsFirstDepartureStored) {
    status().storeLevel(scene({"shut", "closed", "glow"}));
    const Entities again = scene({"shut", "closed", "glow"});
    again[0]->currentState = "open";
    again[0]->currentStateData = nullptr;
    // Only the door is handed over: that Lamp and Chest are gone afterwards shows that a scene's
    // record is replaced whole, not merged.
    status().storeLevel({again[0]});
    EXPECT_EQ(stored("Door"), "open");
    EXPECT_EQ(stored("Lamp"), std::nullopt);
    EXPECT_EQ(stored("Chest"), std::nullopt);
}

TEST_F(LevelStatusTest, EachSceneIsStoredUnderItsOwnId) {
    status().storeLevel(scene({"shut", "closed", "glow"}));
    statusTest::useLevel("dock", {entity("Lamp", {state("dark")})});
    EXPECT_EQ(stored("Lamp"), std::nullopt) << "a scene never left";
    status().storeLevel(scene({"dark"}));
    EXPECT_EQ(stored("Lamp"), "dark");
    // This builds a new LevelData object with the same id, so finding "glow" again shows that
    // records hang on the id, not on the object.
    useCave();
    EXPECT_EQ(stored("Lamp"), "glow");
}

TEST_F(LevelStatusTest, ClearForgetsThePlaceOnceOrTwice) {
    pick("gem");
    status().previousLevel = "cave";
    status().storeLevel(scene({"shut", "closed", "glow"}));
    int signals = 0;
    // Added after the gem was picked, so only a later pick could raise the count. The listener
    // refers to a local variable, so it must not outlive this test; clear() drops it.
    inventory().hasItem->add([&signals](const std::string&) { ++signals; });
    for (int times = 1; times <= 2; ++times) {
        status().clear();
        EXPECT_EQ(status().previousLevel, "") << times;
        EXPECT_EQ(stored("Lamp"), std::nullopt) << times;
        EXPECT_FALSE(inventory().isInventoryInitialized()) << times;
        EXPECT_EQ(inventory().hasItem->numListeners(), 0u) << times;
    }
    inventory().init();
    pick("key");
    EXPECT_EQ(signals, 0);
}

TEST_F(LevelStatusTest, StoringWithoutARunningLevelIsReported) {
    const Entities entities = scene({"shut", "closed", "glow"});
    // The composers are built before this line because their state lookup reads levelData.
    MainData::levelData.reset();
    ErrorCapture errors;
    status().storeLevel(entities);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"scene stored without a running level"});
    EXPECT_EQ(stored("Door"), std::nullopt);
    // With the cave back, a record wrongly kept under its id would show up.
    useCave();
    EXPECT_EQ(stored("Door"), std::nullopt);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
