/*
 * Parses short XML texts and checks the inventory and extras objects built from their root nodes.
 * The inventory also fills a RejectedRecords with one reason per faulty value, so the tests
 * compare what was read and what was rejected side by side. Each inventory ends with one fixed
 * item that comes from the code and not from the XML, which is why the expected lists are one
 * longer than the usable elements in the text.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/ExtraElementData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/inventory/InventoryItemsData.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::errors::RejectedRecords;
using orvanta::data::ExtraData;
using orvanta::data::ExtraElementData;
using orvanta::data::inventory::InventoryData;
using orvanta::data::inventory::InventoryItemsData;
using platform::io::XmlDocument;

TEST(InventoryDataTest, ItemsFollowedByTheFixedOne) {
    const auto document = XmlDocument::parse(
        "<i><item name=\"key\" asset=\"keyIcon\" picked=\"1\" extra=\"0\"/>"
        "<item name=\"medal\" extra=\"1\" hasLogic=\"0\" logic=\"key&amp;rope\"/>"
        "<item name=\"gate\" hasLogic=\"1\" logic=\"key\"/><item name=\"x\" hasLogic=\"1\"/></i>");
    RejectedRecords rejected;
    InventoryData inventory(document->root(), rejected);
    const std::vector<std::shared_ptr<InventoryItemsData>>& items = inventory.items();
    // Four elements were written and the fixed item makes five. ASSERT ends the test here on
    // another count, since the lines below index up to 4.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->name, "key");
    EXPECT_EQ(items[0]->asset, "keyIcon");
    EXPECT_TRUE(items[0]->pickedByDefault);
    EXPECT_FALSE(items[0]->isExtra);
    EXPECT_TRUE(items[1]->isExtra);
    // An attribute missing from an element reads as an empty string, while the fixed item at index
    // 4 has no asset value at all. The two cases must stay distinct.
    EXPECT_EQ(items[1]->asset, "");
    EXPECT_FALSE(items[1]->hasLogic);
    // With hasLogic at 0 the rule text is dropped even though the element carries one. With
    // hasLogic at 1 and no logic attribute, as on item x, the rule is an empty string instead.
    EXPECT_FALSE(items[1]->logic.has_value());
    EXPECT_TRUE(items[2]->hasLogic);
    EXPECT_EQ(items[2]->logic, "key");
    EXPECT_EQ(items[3]->logic, "");
    EXPECT_EQ(items[4]->name, "autotest");
    EXPECT_FALSE(items[4]->asset.has_value());
    EXPECT_FALSE(items[4]->pickedByDefault || items[4]->isExtra || items[4]->hasLogic);
    // The result is the index of the new item: five items at 0 to 4 were there, so the sixth lands
    // at 5.
    EXPECT_EQ(inventory.addItem("late", "icon", true), 5);
}

// An item without a name can be neither given nor used, a logic rule asking for an item
// the inventory lacks never holds, and a flag or a rule's kind that is none of its values
// reads as unset or as an item rule: each is a rejected record, the nameless item left
// out. A rule on an entity's state is left to the scenes, which hold the entities.
TEST(InventoryDataTest, AnItemWithoutANameOrALogicRuleOnAnUnknownItemIsRejected) {
    // Each case holds the item elements, the reasons expected in the order they are gathered, and
    // the item names expected in order. An item with a faulty flag or rule stays in the list; only
    // the nameless one is missing from the names.
    const struct {
        std::string items;
        std::vector<std::string> rejected;
        std::vector<std::string> names;
    } cases[] = {
        {"<item name=\"key\"/><item name=\"ready\" hasLogic=\"1\" logic=\"0,1,key/1,1,gate,Open\"/>",
         {},
         {"key", "ready", "autotest"}},
        {"<item asset=\"keyIcon\"/><item name=\"key\"/>", {"inventory item without a name"}, {"key", "autotest"}},
        {"<item name=\"key\"/><item name=\"ready\" hasLogic=\"1\" logic=\"0,1,kye/0,0,key\"/>",
         {"the logic of the item ready asks for the item kye, which is not in the inventory"},
         {"key", "ready", "autotest"}},
        {"<item name=\"key\" picked=\"yes\" extra=\"0\"/>",
         {"the item key: \"yes\" is not a flag (0 or 1)"},
         {"key", "autotest"}},
        {"<item name=\"key\"/><item name=\"ready\" hasLogic=\"1\" logic=\"0,l,key/2,1,gate,Open\"/>",
         {"the logic of the item ready: \"l\" is not a flag (0 or 1)",
          "the logic of the item ready: \"2\" is not a rule kind (0 to 1)",
          "the logic of the item ready asks for the item gate, which is not in the inventory"},
         {"key", "ready", "autotest"}},
    };
    for (const auto& [items, rejected, names] : cases) {
        const auto document = XmlDocument::parse("<inventory>" + items + "</inventory>");
        ASSERT_NE(document, nullptr) << items;
        RejectedRecords gathered;
        const InventoryData inventory(document->root(), gathered);
        EXPECT_EQ(gathered.reasons(), rejected) << items;
        std::vector<std::string> read;
        for (const auto& item : inventory.items()) read.push_back(item->name);
        EXPECT_EQ(read, names) << items;
        // Rejected records do not count as a failed read. Only the empty node below, with no
        // document behind it, leaves wasRead false.
        EXPECT_TRUE(inventory.wasRead());
    }
    RejectedRecords none;
    EXPECT_FALSE(InventoryData(platform::io::XmlNode(), none).wasRead());
}

TEST(InventoryDataTest, ExtrasAreFoundByExactName) {
    const auto document = XmlDocument::parse("<x><extra name=\"medal\" i=\"3\"/><extra name=\"cog\"/></x>");
    const ExtraData extras(document->root());
    ASSERT_EQ(extras.extras.size(), 2u);
    const ExtraElementData& medal = *extras.extras[0];
    const ExtraElementData& cog = *extras.extras[1];
    EXPECT_EQ(medal.name, "medal");
    EXPECT_EQ(medal.i, 3);
    EXPECT_EQ(cog.name, "cog");
    // An extra without the i attribute reads as 0, the same as one that says 0.
    EXPECT_EQ(cog.i, 0);
    EXPECT_TRUE(extras.hasExtra("medal"));
    EXPECT_FALSE(extras.hasExtra("Medal"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
