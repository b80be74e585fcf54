/*
 * Checks the inventory's whole life: building its table from level data, picking and using items,
 * announcing changes, storing extras and being disposed. The fixture sets up one table that covers
 * the kinds of item and writes each signal into a single list, so a test can compare both content
 * and order. Picks and uses run through the shared inventory, and the tests then compare its list
 * of held items, its stored extras and the signals. Setting up again starts a fresh table, while
 * disposing leaves the extras readable until then.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/status/IExtrasStatus.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/StatusTestData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/XmlDocument.h"
#include "support/NamesHeard.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::StoredItemsData;
using orvanta::levels::status::IExtrasStatus;
using orvanta::levels::status::InventoryItem;
using orvanta::levels::status::InventoryStatus;
using platform::core::ErrorCapture;

// The position in this list is the item's index, so gem is 3; inserting an entry before it changes
// what the tests expect. Three entries are marked extra: gem, pearl and lit.
const std::string kItems =
    "<item name=\"key\" asset=\"keyIcon\"/>"
    "<item name=\"coin\" asset=\"coinIcon\"/>"
    "<item name=\"rope\" asset=\"ropeIcon\" picked=\"1\"/>"
    "<item name=\"gem\" asset=\"gemIcon\" extra=\"1\"/>"
    "<item name=\"pearl\" extra=\"1\"/>"
    "<item name=\"Final\" asset=\"finalIcon\"/>"
    // An extra with logic counts as a slot but is picked as an ordinary item.
    "<item name=\"lit\" extra=\"1\" hasLogic=\"1\" logic=\"0,1,key/0,0,coin\"/>";

class InventoryStatusTest : public statusTest::StatusTest {
protected:
    InventoryStatusTest() {
        statusTest::useInventory(kItems);
        inventory().init();
        // The prefixes keep the three signals apart in one list. An item signal with an empty id
        // appears as a bare "item:".
        inventory().hasItem->add([this](const std::string& id) { signals.push_back("item:" + id); });
        inventory().hasExtra->add([this](const std::string& id) { signals.push_back("extra:" + id); });
        inventory().hasFinal->add([this] { signals.push_back("final"); });
    }

    void pick(const std::string& id, bool show = true) { inventory().pickItem(StoredItemsData(id, show)); }
    // getItem gives null for an unknown id, so this may be used only with ids the table holds.
    int status(const std::string& id) { return inventory().getItem(id)->status(); }

    std::vector<std::string> signals;
};

using Names = std::vector<std::string>;

// A recorder of look-ups hears every item play asks the inventory for, there or not, with
// the inventory file the running scene names.
TEST_F(InventoryStatusTest, EveryItemAskedForIsSaidToARecorderWithTheInventoryFile) {
    const auto document =
        platform::io::XmlDocument::parse("<l><files><inventory>../bay/inventory</inventory></files></l>");
    ASSERT_NE(document, nullptr);
    auto level = std::make_shared<orvanta::data::LevelData>("dock");
    com::kovra::errors::RejectedRecords rejected;
    // The inventory path is read from the level's own data, and the file name expected below is
    // that path appended to the level's path.
    level->parseData(document->root(), rejected);
    orvanta::data::MainData::levelData = level;
    // The recorder has to be in place before the look-ups. The ghost is heard like the key,
    // although the table has no such item.
    const test_support::NamesHeard heard;
    inventory().getItem("key");
    inventory().getItem("ghost");
    const std::string file = orvanta::data::DamageNotice::fileName(level->path + "../bay/inventory");
    EXPECT_EQ(heard.lines(), (Names{"item|" + file + "|key", "item|" + file + "|ghost"}));
}

TEST_F(InventoryStatusTest, InitBuildsOneItemPerEntryAndCountsTheExtras) {
    EXPECT_TRUE(inventory().isInventoryInitialized());
    Names names;
    for (const auto& [name, item] : inventory().allItems()) names.push_back(name);
    // Eight names come from seven entries, because the table also holds autotest, which has no
    // entry and no picture. Capitals sort before small letters, so Final comes first.
    EXPECT_EQ(names, (Names{"Final", "autotest", "coin", "gem", "key", "lit", "pearl", "rope"}));
    EXPECT_EQ(inventory().extrasNumber, 3);
    EXPECT_EQ(inventory().getItem("gem")->idx, 3);
    EXPECT_EQ(inventory().getItem("gem")->asset(), "gemIcon");
    EXPECT_TRUE(inventory().getItem("gem")->isExtra());
    EXPECT_FALSE(inventory().getItem("autotest")->asset().has_value());
    EXPECT_TRUE(inventory().getItem("lit")->hasLogic);
    // An item with logic is not treated as an extra when asked, although its extra mark still
    // counts towards the three above.
    EXPECT_FALSE(inventory().getItem("lit")->isExtra());
    EXPECT_EQ(inventory().getItem("ghost"), nullptr);

    // Picked by default: held from the start, but never listed nor announced.
    EXPECT_TRUE(inventory().isPicked("rope"));
    EXPECT_TRUE(inventory().itemsPicked().empty());
    EXPECT_TRUE(signals.empty());
}

// The table is keyed by name, so the second gem replaces the first and only gem and autotest
// remain, while the extras are counted per entry and give 2.
TEST_F(InventoryStatusTest, TwoEntriesOfOneNameLeaveTheLaterButBothCountAsExtras) {
    statusTest::useInventory(
        "<item name=\"gem\" asset=\"a\" extra=\"1\"/><item name=\"gem\" asset=\"b\" extra=\"1\"/>");
    inventory().init();
    EXPECT_EQ(inventory().allItems().size(), 2u);
    EXPECT_EQ(inventory().getItem("gem")->asset(), "b");
    EXPECT_EQ(inventory().extrasNumber, 2);
}

// An ordinary item is listed and signalled by id; picked with show off it is still listed, but its
// signal carries an empty id. An extra goes to the stored extras and Final to neither list, each
// with its own signal. The item with logic is handled as an ordinary one.
TEST_F(InventoryStatusTest, EachKindOfPickIsListedAndSignalledItsOwnWay) {
    pick("key");
    pick("coin", false);
    pick("gem");
    pick("Final");
    pick("lit");
    EXPECT_EQ(inventory().itemsPicked(), (Names{"key", "coin", "lit"}));
    EXPECT_EQ(inventory().extrasStored, Names{"gem"});
    EXPECT_EQ(signals, (Names{"item:key", "item:", "extra:gem", "final", "item:lit"}));
    for (const std::string id : {"key", "coin", "gem", "Final"}) EXPECT_EQ(status(id), InventoryItem::PICKED) << id;
}

TEST_F(InventoryStatusTest, APickedItemIsNotPickedTwice) {
    // The first round does the real picking and its signals are thrown away. Rope is held from the
    // start, so it does not reach the list even in that round.
    for (const std::string id : {"key", "gem", "Final", "rope"}) pick(id);
    signals.clear();
    for (const std::string id : {"key", "gem", "Final", "rope"}) pick(id);
    EXPECT_TRUE(signals.empty());
    EXPECT_EQ(inventory().itemsPicked(), Names{"key"});
    EXPECT_EQ(inventory().extrasStored, Names{"gem"});
}

// Whether an item is already picked is answered by its rule, here key held and coin absent. With
// only the coin held the rule fails, so the guard against a second pick does not stop it and each
// pick adds another entry.
TEST_F(InventoryStatusTest, ALogicItemWhoseRuleFailsIsListedAtEveryPick) {
    pick("coin");
    ASSERT_FALSE(inventory().isPicked("lit"));
    pick("lit");
    pick("lit");
    EXPECT_EQ(inventory().itemsPicked(), (Names{"coin", "lit", "lit"}));
    EXPECT_EQ(signals, (Names{"item:coin", "item:lit", "item:lit"}));
}

// Using an item sends an item signal with an empty id. The key picked again goes to the end of the
// list, behind the coin, instead of back to its old place.
TEST_F(InventoryStatusTest, AUsedItemLeavesTheListAndMayBePickedAgain) {
    pick("key");
    pick("coin");
    inventory().usedItem("key");
    EXPECT_EQ(status("key"), InventoryItem::USED);
    EXPECT_FALSE(inventory().isPicked("key"));
    EXPECT_EQ(inventory().itemsPicked(), Names{"coin"});

    pick("key");
    EXPECT_EQ(status("key"), InventoryItem::PICKED);
    EXPECT_EQ(inventory().itemsPicked(), (Names{"coin", "key"}));
    EXPECT_EQ(signals, (Names{"item:key", "item:coin", "item:", "item:key"}));
}

TEST_F(InventoryStatusTest, UsingAnItemOutsideTheListStillUsesItAndSignals) {
    // None of these is in the list: rope is held by default, and the other three were not picked
    // at all. Using them still sets the status and sends the signal.
    for (const std::string id : {"rope", "gem", "Final", "autotest"}) {
        signals.clear();
        inventory().usedItem(id);
        EXPECT_EQ(status(id), InventoryItem::USED) << id;
        EXPECT_EQ(signals, Names{"item:"}) << id;
    }
    EXPECT_TRUE(inventory().itemsPicked().empty());
}

TEST_F(InventoryStatusTest, UsingAnItemListedTwiceRemovesOneEntry) {
    pick("lit");
    pick("lit");
    inventory().usedItem("lit");
    EXPECT_EQ(inventory().itemsPicked(), Names{"lit"});
}

TEST_F(InventoryStatusTest, AnIdOutsideTheTableIsReportedAndChangesNothing) {
    // The report from picking lacks the id, while those from using and asking include it. The
    // errors are cleared between steps so that each comparison sees a single message.
    const auto tryAll = [this](ErrorCapture& errors) {
        pick("ghost");
        EXPECT_EQ(errors.messages(), Names{"Item non existent"});
        errors.clear();
        inventory().usedItem("ghost");
        EXPECT_EQ(errors.messages(), Names{"Item non existent: ghost"});
        errors.clear();
        EXPECT_FALSE(inventory().isPicked("ghost"));
        EXPECT_EQ(errors.messages(), Names{"Item non existent: ghost"});
    };
    {
        ErrorCapture errors;
        tryAll(errors);
        EXPECT_TRUE(signals.empty());
        EXPECT_TRUE(inventory().itemsPicked().empty());
        EXPECT_EQ(inventory().getItem("ghost"), nullptr);
    }
    // Before the table exists every id is outside it.
    inventory().dispose();
    {
        ErrorCapture errors;
        // The same three reports are expected again, including the one from isPicked, so an id
        // already told about is told again once the inventory has been disposed.
        tryAll(errors);
        EXPECT_FALSE(inventory().isInventoryInitialized());
    }
}

// Behaviours ask about their items every frame: an id the table lacks is told once a
// scene, not sixty times a second.
TEST_F(InventoryStatusTest, AnUnknownIdAskedAboutIsReportedOnceAScene) {
    ErrorCapture errors;
    // Six questions about two unknown ids give two messages, so the memory is kept per id.
    // Starting a new scene clears it, and ghost is then reported once more.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(inventory().isPicked("ghost"));
        EXPECT_FALSE(inventory().isPicked("wraith"));
    }
    EXPECT_EQ(errors.messages(), (Names{"Item non existent: ghost", "Item non existent: wraith"}));
    errors.clear();
    inventory().newScene();
    inventory().isPicked("ghost");
    inventory().isPicked("ghost");
    EXPECT_EQ(errors.messages(), Names{"Item non existent: ghost"});
}

// The stored extras and their number survive disposal, so they can still be read once the place is
// gone; the next init empties the stored ones.
TEST_F(InventoryStatusTest, DisposeForgetsTheTableAndListenersButKeepsTheExtras) {
    pick("key");
    pick("gem");
    inventory().dispose();
    EXPECT_FALSE(inventory().isInventoryInitialized());
    EXPECT_TRUE(inventory().allItems().empty());
    EXPECT_TRUE(inventory().itemsPicked().empty());
    EXPECT_EQ(inventory().extrasNumber, 3);
    EXPECT_EQ(inventory().extrasStored, Names{"gem"});
    EXPECT_EQ(inventory().hasItem->numListeners(), 0u);
    EXPECT_EQ(inventory().hasExtra->numListeners(), 0u);
    EXPECT_EQ(inventory().hasFinal->numListeners(), 0u);

    // The next place starts from nothing, with signals that still work.
    inventory().init();
    int finals = 0;
    inventory().hasFinal->add([&finals] { ++finals; });
    EXPECT_FALSE(inventory().isPicked("key"));
    EXPECT_TRUE(inventory().extrasStored.empty());
    pick("Final");
    EXPECT_EQ(finals, 1);
    // The Final picked after the new init reaches only the new listener, so the old recorder's
    // list still ends with the gem.
    EXPECT_EQ(signals, (Names{"item:key", "extra:gem"}));
}

// Adding an item does not create the table by itself: init has to come first, and an early call is
// reported and leaves the inventory uninitialised.
TEST_F(InventoryStatusTest, AnItemCannotBeAddedBeforeTheTableExists) {
    inventory().dispose();
    ErrorCapture errors;
    inventory().addItem(0, "key", true);
    EXPECT_TRUE(errors.contains("inventory item added before the inventory is set up: key"));
    EXPECT_FALSE(inventory().isInventoryInitialized());
}

// Missing data is reported, yet the inventory still counts as initialised. The table is completely
// empty, without even autotest.
TEST_F(InventoryStatusTest, InitWithoutInventoryDataGivesAnEmptyTable) {
    orvanta::data::MainData::inventoryData.reset();
    ErrorCapture errors;
    inventory().init();
    EXPECT_TRUE(errors.contains("inventory set up without inventory data"));
    EXPECT_TRUE(inventory().isInventoryInitialized());
    EXPECT_TRUE(inventory().allItems().empty());
    EXPECT_EQ(inventory().extrasNumber, 0);
}

// An item looks its entry up by index in the data set at that moment, without a new init. Key has
// index 0, so it takes on the new icon and the extra mark of the replacement's first entry, and
// loses both when the data is removed.
TEST_F(InventoryStatusTest, AnItemReadsItsPictureFromTheCurrentData) {
    const auto key = inventory().getItem("key");
    statusTest::useInventory("<item name=\"key\" asset=\"newIcon\" extra=\"1\"/>");
    EXPECT_EQ(key->asset(), "newIcon");
    EXPECT_TRUE(key->isExtra());
    orvanta::data::MainData::inventoryData.reset();
    EXPECT_FALSE(key->asset().has_value());
    EXPECT_FALSE(key->isExtra());
    EXPECT_FALSE(InventoryItem(99, "far").asset().has_value());
    EXPECT_FALSE(InventoryItem(-1, "before").isExtra());
}

// Stands in for the store of extras: it writes down the calls in order and answers true only for
// an id it did not hold yet, which is what decides whether a save follows.
class RecordingExtras : public IExtrasStatus {
public:
    explicit RecordingExtras(Names alreadyStored) : stored(std::move(alreadyStored)) {}
    bool storeExtra(const std::string& id) override {
        calls.push_back("store:" + id);
        const bool isNew = std::find(stored.begin(), stored.end(), id) == stored.end();
        if (isNew) stored.push_back(id);
        return isNew;
    }
    void saveExtras() override { calls.push_back("save"); }
    Names stored;
    Names calls;
};

// Each extra is offered in the order it was picked, and one save follows if at least one was new.
// With gem already stored and pearl not, the answers are false and true, so the calls are both
// stores and then a single save.
TEST_F(InventoryStatusTest, SavingExtrasStoresEachAndSavesOnceWhenOneWasNew) {
    struct Case {
        Names picked;
        Names alreadyStored;
        Names calls;
    };
    const std::vector<Case> cases{
        {{}, {}, {}},
        {{"gem"}, {"gem"}, {"store:gem"}},
        {{"gem", "pearl"}, {"gem"}, {"store:gem", "store:pearl", "save"}},
        {{"pearl", "gem"}, {}, {"store:pearl", "store:gem", "save"}},
    };
    for (const auto& c : cases) {
        // A new init empties the stored extras, so a case offers only what it picked itself.
        inventory().init();
        for (const auto& id : c.picked) pick(id);
        RecordingExtras extras(c.alreadyStored);
        inventory().saveExtras(extras);
        EXPECT_EQ(extras.calls, c.calls) << ::testing::PrintToString(c.picked);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
