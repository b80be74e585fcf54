/*
 * Drives an IconBig by hand, one update at a time, and follows its picture: it appears small in
 * the middle of the screen, grows, flies to the given slot, leaves the menu and hands the item's
 * id to the callback. The fixture collects the ids in a list, which has to be empty before an
 * arrival can be counted in updates. A replaced picture, an item without one and disposal are
 * covered as well.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/IconBig.h"
#include "orvanta/levels/PanelTestScreen.h"
#include "platform/display/MovieClip.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::IconBig;

class IconBigTest : public panels_test::PanelTestScreen {
protected:
    // Updates until the icon has called back, counted; -1 when it never did.
    int updatesUntilArrival(int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            // Updating before looking means the count includes the update that made the call.
            icon.update();
            if (!arrived.empty()) return i;
        }
        return -1;
    }

    // Declared before icon and so destroyed after it, because icon's callback writes here.
    std::vector<std::string> arrived;
    IconBig icon{[this](const std::string& item) { arrived.push_back(item); }};
};

TEST_F(IconBigTest, APictureGrowsInTheMiddleThenFliesToTheSlotAndSaysWhichItemArrived) {
    struct Case {
        const char* item;
        const char* asset;
        const char* sizedBy;
        double size;
    };
    // A tenth of the 1365 device width is the unit; a square picture goes by its height.
    for (const Case& c : {Case{"Final", "IconBig_finalIcon", "width", 2.2 * 136.5},
                          Case{"gem", "IconBig_gemIcon", "height", 2 * 136.5}}) {
        SCOPED_TRACE(c.item);
        arrived.clear();
        icon.showIcon(c.item, 1000, 40);
        const auto view = icon.view();
        ASSERT_EQ(view, com::kovra::loader::AssetsLibrary::getInstance().getAsset(c.asset, {}));
        EXPECT_TRUE(onMenu(view.get()));
        // Half of 1365 and half of 854: the middle of the screen.
        EXPECT_DOUBLE_EQ(view->x(), 682.5);
        EXPECT_DOUBLE_EQ(view->y(), 427);
        EXPECT_DOUBLE_EQ(view->scaleX(), 0.1);
        EXPECT_DOUBLE_EQ(view->scaleY(), 0.1);

        // The 25th update is the last of the growth, one eased step short of full size.
        for (int i = 0; i < 25; ++i) icon.update();
        EXPECT_TRUE(icon.isGrowing());
        // Final is measured by its width, 300.3, and gem by its height, 273; half a percent of
        // slack covers the step still missing.
        EXPECT_NEAR(std::string(c.sizedBy) == "width" ? view->width() : view->height(), c.size, c.size * 0.005);
        // 25 + 11 = 36 updates from showing to arrival, the count the tests below expect.
        EXPECT_EQ(updatesUntilArrival(), 11);
        EXPECT_EQ(arrived, std::vector<std::string>{c.item});
        // Arrival comes 99 percent of the way along: 682.5 + 317.5 * 0.99 = 996.825, not 1000.
        EXPECT_NEAR(view->x(), 682.5 + (1000 - 682.5) * 0.99, 1e-6);
        EXPECT_FALSE(onMenu(view.get()));
        EXPECT_EQ(icon.view(), nullptr);
    }
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(IconBigTest, ANewPictureDropsTheOneInFlightWhichNeverArrives) {
    icon.showIcon("gem", 1000, 40);
    const auto first = icon.view();
    // 30 updates take gem past its growth and into flight. Final then needs the full 36, so
    // nothing of the old progress may carry over.
    for (int i = 0; i < 30; ++i) icon.update();
    icon.showIcon("Final", 1000, 40);
    EXPECT_FALSE(onMenu(first.get()));
    EXPECT_EQ(updatesUntilArrival(), 36);
    EXPECT_EQ(arrived, std::vector<std::string>{"Final"});
}

TEST_F(IconBigTest, AnItemWithoutAPictureIsReportedAndStillArrives) {
    for (const char* item : {"ghost", "key"}) {
        SCOPED_TRACE(item);
        errors.clear();
        arrived.clear();
        icon.showIcon(item, 1000, 40);
        EXPECT_EQ(icon.view(), nullptr);
        EXPECT_FALSE(errors.empty());
        // The timing is the same with no picture to move, so whoever waits for the item is still
        // told.
        EXPECT_EQ(updatesUntilArrival(), 36);
        EXPECT_EQ(arrived, std::vector<std::string>{item});
    }
    // The reports are cleared on each pass, so this looks at those for key.
    EXPECT_TRUE(errors.contains("no asset find MCIconBig_keyIcon"));
}

TEST_F(IconBigTest, ADisposedIconTakesItsPictureAwayAndCallsNobody) {
    icon.showIcon("gem", 1000, 40);
    const auto view = icon.view();
    icon.dispose();
    EXPECT_FALSE(onMenu(view.get()));
    // More than the 36 updates an arrival takes, so a late callback would show.
    for (int i = 0; i < 50; ++i) icon.update();
    EXPECT_TRUE(arrived.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
