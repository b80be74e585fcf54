#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/ExtraData.h"
#include "orvanta/data/ExtraElementData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/inventory/InventoryItemsData.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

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
    InventoryData inventory(document->root());
    const std::vector<std::shared_ptr<InventoryItemsData>>& items = inventory.items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->name, "key");
    EXPECT_EQ(items[0]->asset, "keyIcon");
    EXPECT_TRUE(items[0]->pickedByDefault);
    EXPECT_FALSE(items[0]->isExtra);
    EXPECT_TRUE(items[1]->isExtra);
    EXPECT_EQ(items[1]->asset, "");
    EXPECT_FALSE(items[1]->hasLogic);
    EXPECT_FALSE(items[1]->logic.has_value());
    EXPECT_TRUE(items[2]->hasLogic);
    EXPECT_EQ(items[2]->logic, "key");
    EXPECT_EQ(items[3]->logic, "");
    EXPECT_EQ(items[4]->name, "autotest");
    EXPECT_FALSE(items[4]->asset.has_value());
    EXPECT_FALSE(items[4]->pickedByDefault || items[4]->isExtra || items[4]->hasLogic);
    EXPECT_EQ(inventory.addItem("late", "icon", true), 5);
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
    EXPECT_EQ(cog.i, 0);
    EXPECT_TRUE(extras.hasExtra("medal"));
    EXPECT_FALSE(extras.hasExtra("Medal"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
