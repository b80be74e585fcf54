/*
 * Checks how SplitViews cuts a text at a separator into views that point into that text, without
 * dropping empty items. The same table is run through the constructed object and the static each,
 * which must agree. The other tests pin down lookup by position, which counts from 1 and tells an
 * empty item from a missing one.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/utils/SplitViews.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::SplitViews;

TEST(SplitViewsTest, KeepsEveryItemBetweenSeparatorsAsAViewOfTheText) {
    struct Case {
        std::string text;
        std::vector<std::string_view> items;
    };
    const std::vector<Case> cases{
        {"", {""}},        {"a", {"a"}},      {"a,,b", {"a", "", "b"}}, {",", {"", ""}},
        {"a,", {"a", ""}}, {",a", {"", "a"}}, {"a;b,c", {"a;b", "c"}},
    };
    for (const Case& c : cases) {
        const SplitViews split(c.text, ',');
        EXPECT_EQ(split.items(), c.items) << c.text;
        // Empty items must point into the text as well, so a default string_view with a null
        // pointer would fail. For "a," the last item starts at the very end of the text, which is
        // why the upper bound is inclusive.
        for (const std::string_view item : split.items()) {
            EXPECT_TRUE(item.data() >= c.text.data() && item.data() + item.size() <= c.text.data() + c.text.size())
                << c.text;
        }
        std::vector<std::string_view> visited;
        SplitViews::each(c.text, ',', [&](std::string_view item) { visited.push_back(item); });
        EXPECT_EQ(visited, c.items) << c.text;
    }
}

TEST(SplitViewsTest, ItemsAreCountedFromOneAndMissingOnesAreEmpty) {
    const std::string text = "a,,b";
    const SplitViews split(text, ',');
    EXPECT_FALSE(split.has(0));
    // Item 2 is the empty one between the commas: present, though it has no characters.
    EXPECT_TRUE(split.has(2));
    EXPECT_FALSE(split.has(4));
    EXPECT_EQ(split.textOrEmpty(1), "a");
    EXPECT_EQ(split.textOrEmpty(3), "b");
    EXPECT_EQ(split.textOrEmpty(0), "");
    EXPECT_EQ(split.textOrEmpty(4), "");
}

TEST(SplitViewsTest, ItemsReadAsTextWithMissingOnesNeutral) {
    const std::string text = "7,-2.5,,x";
    const SplitViews split(text, ',');
    EXPECT_EQ(split.text(1), "7");
    EXPECT_EQ(split.text(3), "");
    EXPECT_EQ(split.text(5), std::nullopt);
    EXPECT_TRUE(split.is(4, "x"));
    EXPECT_TRUE(split.is(3, ""));
    // Item 5 does not exist, so it differs even from "", while the empty item 3 equals it.
    EXPECT_FALSE(split.is(5, ""));
    EXPECT_FALSE(split.is(0, "7"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
