/*
 * Checks the sizes and positions InventoryBarLayout works out from the screen's width and height
 * alone.
 */
#include "orvanta/levels/InventoryBarLayout.h"

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::InventoryBarLayout;

struct LayoutCase {
    int width;
    int height;
    int iconSize;
    int iconSpace;
    int barX;
    int barY;
    // Negative because the row grows leftwards from the bar's origin.
    int thirdIconX;
    double sparkleSide;
};

TEST(InventoryBarLayoutTest, IconsAndBarFollowTheScreenSize) {
    // For 1920 x 1080 the side is 1080 / 12 = 90 and the gap 90 * 0.25 = 22.5, cut to 22. The bar
    // is at 1920 - 90 - 22 = 1808 and 1080 - 90 = 990, the third icon at -2 * (90 + 22) = -224,
    // and the sparkle measures 90 * 1.05 = 94.5.
    const LayoutCase cases[] = {
        {1920, 1080, 90, 22, 1808, 990, -224, 94.5},
        // 750 / 12 = 62.5 and 62 * 0.25 = 15.5: both truncated.
        {1334, 750, 62, 15, 1257, 688, -154, 65.1},
        {1365, 854, 71, 17, 1277, 783, -176, 74.55},
        // Too small for an icon: everything collapses onto the corner.
        {100, 11, 0, 0, 100, 11, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const InventoryBarLayout layout(c.width, c.height);
        EXPECT_EQ(layout.iconSize(), c.iconSize);
        EXPECT_EQ(layout.iconSpace(), c.iconSpace);
        EXPECT_EQ(layout.barX(), c.barX);
        EXPECT_EQ(layout.barY(), c.barY);
        EXPECT_EQ(layout.iconX(0), 0);
        EXPECT_EQ(layout.iconX(2), c.thirdIconX);
        EXPECT_DOUBLE_EQ(layout.sparkleSide(), c.sparkleSide);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
