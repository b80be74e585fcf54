/*
 * Builds a menu from one XML text whose buttons are out of order and checks the sorted list, the
 * level numbers, the defaults and the lookup by name.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/menu/MenuButtonData.h"
#include "orvanta/data/menu/MenuData.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::menu::MenuButtonData;
using orvanta::data::menu::MenuData;
using platform::io::XmlDocument;

TEST(MenuDataTest, EntriesAreNumberedInFileOrderAndSortedByIndex) {
    const auto document = XmlDocument::parse(
        "<m><button i=\"2\" level=\"lab\" graphic=\"g2\" piece=\"3\"/><button i=\"0\" level=\"intro\" comic=\"1\"/>"
        "<button i=\"1\" level=\"dock\" comic=\"true\"/><button i=\"1\" level=\"dock2\"/>"
        "<button i=\"1\" level=\"dock3\"/></m>");
    com::kovra::errors::RejectedRecords rejected;
    const MenuData menu(document->root(), rejected);
    std::vector<std::string> order;
    std::vector<int> levels;
    for (const std::shared_ptr<MenuButtonData>& button : menu.buttons) {
        order.push_back(button->name);
        levels.push_back(button->idxLevel);
    }
    // Entries of equal index keep file order.
    EXPECT_EQ(order, (std::vector<std::string>{"intro", "dock", "dock2", "dock3", "lab"}));
    // Numbers are given before sorting and skip the comic: lab comes first in the file and gets 1,
    // intro is a comic and stays at 0, then dock, dock2 and dock3 get 2, 3 and 4.
    EXPECT_EQ(levels, (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_TRUE(menu.buttons[0]->isComic);
    // The text "true" does not make an entry a comic, while the value 1 on intro does.
    EXPECT_FALSE(menu.buttons[1]->isComic);
    EXPECT_EQ(menu.buttons[4]->piece, 3);
    EXPECT_EQ(menu.buttons[4]->graphic, "g2");
    EXPECT_EQ(menu.buttons[1]->piece, 0);
    // The result is not the level number, which is 2 for dock. An unknown name gives -1, and case
    // matters.
    EXPECT_EQ(menu.getIndexByName("dock"), 1);
    EXPECT_EQ(menu.getIndexByName("Dock"), -1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
