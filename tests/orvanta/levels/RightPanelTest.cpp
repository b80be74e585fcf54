/*
 * Steps a right panel through the life of a picked extra: the panel slides in, a large picture
 * flies from the middle of the screen to the next free slot, an effect plays there, the extra's
 * icon replaces the empty picture, and the panel slides out. The tests refresh the slots from the
 * inventory, pick items and count updates until a state is reached. Further cases cover several
 * extras at once, a missing effect, an extra without a slot, and a panel used again after
 * disposal.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/IconBig.h"
#include "orvanta/levels/PanelTestScreen.h"
#include "orvanta/levels/RightPanel.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::RightPanel;
using platform::display::MovieClip;

// A right panel of the test's own, built as getInstance() builds the one of the game; it
// may take another effect to show how the panel copes.
class OwnRightPanel : public RightPanel {
public:
    explicit OwnRightPanel(std::string fxName = "FX_Extra") : RightPanel(nullptr), fxName_(std::move(fxName)) {}

    // construct() is a separate call because a base constructor cannot reach the createView()
    // override below, and fxName_ is not yet set while it runs.
    static std::shared_ptr<OwnRightPanel> make(std::string fxName = "FX_Extra") {
        auto panel = std::make_shared<OwnRightPanel>(std::move(fxName));
        panel->construct();
        return panel;
    }

    std::shared_ptr<platform::display::DisplayObjectContainer> column() const { return viewContainer(); }
    const std::shared_ptr<MovieClip>& fx() const { return fx_; }
    int hiddenPosition() const { return hiddenPosition_; }

protected:
    // The base builds the view with its usual effect first and fx_ is replaced afterwards; the
    // other way round, the base could put its own effect back.
    void createView() override {
        RightPanel::createView();
        if (fxName_ != "FX_Extra") fx_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(fxName_, {});
    }

private:
    std::string fxName_;
};

class RightPanelTest : public panels_test::PanelTestScreen {
protected:
    std::shared_ptr<OwnRightPanel> makePanel(std::string fxName = "FX_Extra") {
        return own(OwnRightPanel::make(std::move(fxName)));
    }

    // Returns how many frames were needed: 0 if the condition already holds, as it is tested
    // before the first step, and -1 if all limit + 1 tests fail. Callers that ask for >= 0 want
    // the event within the limit, at whatever frame.
    int framesUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (condition()) return i;
            frames();
        }
        return -1;
    }
    static std::shared_ptr<MovieClip> asset(const std::string& name) {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset(name, {});
    }
    // The extra each slot shows, top to bottom ("" for an empty slot).
    std::vector<std::string> shown(const OwnRightPanel& panel) const {
        // An icon has one parent, and the library one object per name, so the icon's parent tells
        // which slot shows the extra.
        std::vector<std::string> result;
        for (const auto& slot : panel.extras()) {
            std::string extra;
            for (const char* name : {"gem", "pearl", "shell"}) {
                if (asset(std::string("Icon_Extra_") + name)->parent() == slot.get()) extra = name;
            }
            result.push_back(extra);
        }
        return result;
    }
};

TEST_F(RightPanelTest, TheGameHasOnePanel) {
    const auto& panel = RightPanel::getInstance();
    own(panel);
    EXPECT_EQ(&RightPanel::getInstance(), &panel);
    EXPECT_EQ(panel->timeOpen(), 500);
    EXPECT_FALSE(onMenu(panel->view().get())) << "on the screen only once it slides in";
    panel->dispose();
}

TEST_F(RightPanelTest, ItIsSixTenthsOfTheScreenHighCentredAndWaitsBeyondTheRightEdge) {
    const auto panel = makePanel();
    const auto& view = *panel->view();
    EXPECT_NEAR(view.height(), 512.4, 1e-9);
    EXPECT_DOUBLE_EQ(view.scaleX(), view.scaleY());
    // The art lies to the left of its origin, so at x = 1365 the panel is flush with the right
    // edge. The hidden place adds the panel's own width and 10 more, and hiddenPosition() is that
    // x cut to a whole number.
    EXPECT_DOUBLE_EQ(view.x(), 1365 + view.width() + 10);
    EXPECT_EQ(panel->hiddenPosition(), static_cast<int>(view.x()));
    EXPECT_NEAR(view.y(), 427 - 256.2, 1e-9);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(RightPanelTest, OneSlotPerExtraSpreadDownTheColumn) {
    struct Case {
        std::string items;
        std::vector<double> slotsY;
    };
    // The divisor is one more than the number of slots. With three, 119 / 4 is cut to 29; a slot
    // takes 69.1, so slots stand 98.1 apart, the first at 29 + 34.55 = 63.55. A single slot stands
    // at 128 + 34.55 = 162.55.
    const std::vector<Case> cases{
        // gap = int(int(119.7) / 4) = 29
        {panels_test::kItems, {63.55, 161.65, 259.75}},
        // gap = int(int(257.9) / 2) = 128
        {"<item name=\"gem\" asset=\"gemIcon\" extra=\"1\"/>", {162.55}},
        {"<item name=\"key\" asset=\"keyIcon\"/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        statusTest::useInventory(c.items);
        inventory().init();
        const auto panel = makePanel();
        // The level refreshes the panel that its first use has just built.
        panel->refreshView();
        std::vector<double> ys;
        for (const auto& slot : panel->extras()) {
            ys.push_back(slot->y());
            EXPECT_EQ(slot->parent(), panel->column().get());
            EXPECT_EQ(slot->numChildren(), 1) << "its empty picture";
        }
        ASSERT_EQ(ys.size(), c.slotsY.size());
        for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.slotsY[i], 1e-9);
        // The construction's column stays under the refresh's, slot on slot; its slots
        // gave their pictures (one object per name) to the refresh's.
        const int n = static_cast<int>(c.slotsY.size());
        ASSERT_EQ(panel->column()->numChildren(), 2 * n);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(panel->column()->getChildAt(i)->y(), c.slotsY[static_cast<std::size_t>(i)], 1e-9);
            EXPECT_EQ(panel->column()->getChildAt(n + i), panel->extras()[static_cast<std::size_t>(i)]);
        }
        // Construction and refresh together leave one listener; a second would announce each
        // picked extra to the panel twice. The dispose that follows takes this panel's listener
        // off before the next round counts.
        EXPECT_EQ(inventory().hasExtra->numListeners(), 1u);
        panel->dispose();
    }
}

TEST_F(RightPanelTest, AnExtraFliesToTheNextSlotWhichThenShowsIt) {
    const auto panel = makePanel();
    panel->refreshView();
    const auto& view = *panel->view();
    pick("gem");
    ASSERT_TRUE(onMenu(&view));
    EXPECT_TRUE(view.visible());
    const double scale = view.scaleX();

    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 31);
    EXPECT_DOUBLE_EQ(view.x(), 1365);
    // The picture's last position is one eased step short of the slot's point: at 9/10
    // of its flight, 99 % of the way.
    const auto big = panel->iconBig()->view();
    ASSERT_NE(big, nullptr);
    frames(4);
    const int slotX = static_cast<int>(1365 + scale * -30);
    const int slotY = static_cast<int>(view.y() + (63.55 + 18.9) * scale);
    // The flight starts at the middle of the screen, (682.5, 427), and the easing gives 1 - 0.1 *
    // 0.1 = 0.99 after nine tenths of it.
    EXPECT_NEAR(big->x(), 682.5 + (slotX - 682.5) * 0.99, 1e-6);
    EXPECT_NEAR(big->y(), 427 + (slotY - 427) * 0.99, 1e-6);
    EXPECT_EQ(panel->iconBig()->view(), big);
    frames(1);
    EXPECT_EQ(panel->iconBig()->view(), nullptr) << "arrived on the 36th update";
    EXPECT_EQ(reportsOf("play by code sound fillExtra"), 1);
    EXPECT_EQ(panel->fx()->parent(), panel->extras()[0].get());

    // The icon comes in during the effect's six frames, not after them: three updates on, the slot
    // shows the gem and the empty picture is gone. nextElement() is read once the effect has left.
    EXPECT_EQ(framesUntil([&] { return shown(*panel)[0] == "gem"; }), 3);
    EXPECT_EQ(asset("PanelRight_EmptyExtra1")->parent(), nullptr);
    EXPECT_GE(framesUntil([&] { return panel->fx()->parent() == nullptr; }), 0);
    EXPECT_EQ(panel->nextElement(), 1);
    // Half a second open, then 30 frames out.
    EXPECT_GE(framesUntil([&] { return panel->isSliding(); }), 30);
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 31);
    EXPECT_FALSE(view.visible());
    EXPECT_DOUBLE_EQ(view.x(), panel->hiddenPosition());
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{"gem", "", ""}));
}

TEST_F(RightPanelTest, ExtrasPickedTogetherEachFillTheirSlotInPickOrder) {
    const auto panel = makePanel();
    panel->refreshView();
    // The pearl is picked before the gem although the inventory lists the gem first, so the
    // expected result shows that picking sets the order. The second pick comes while the panel
    // still slides in, the third after the first picture has arrived.
    pick("pearl");
    frames(10);
    pick("gem");
    frames(40);
    pick("shell");
    ASSERT_GE(framesUntil([&] { return panel->nextElement() == 3; }), 0);
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{"pearl", "gem", "shell"}));
    EXPECT_EQ(reportsOf("play by code sound fillExtra"), 3);
    EXPECT_GE(framesUntil([&] { return !panel->view()->visible(); }), 0);
}

TEST_F(RightPanelTest, WithoutTheEffectExtrasPickedTogetherStillFillTheirOwnSlots) {
    // There is no effect here whose frames could time the change of pictures. The slots must still
    // fill and nextElement() must still go up, or the wait below gives up with -1.
    const auto panel = makePanel("FX_Missing");
    EXPECT_TRUE(errors.contains("no asset find MCFX_Missing"));
    panel->refreshView();
    pick("pearl");
    frames(10);
    pick("gem");
    ASSERT_GE(framesUntil([&] { return panel->nextElement() == 2; }, 200), 0);
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{"pearl", "gem", ""}));
    EXPECT_GE(framesUntil([&] { return !panel->view()->visible(); }), 0);
}

TEST_F(RightPanelTest, AnExtraPickedWhileThePanelWaitsToCloseKeepsItOpen) {
    const auto panel = makePanel();
    panel->refreshView();
    const auto& view = *panel->view();
    pick("gem");
    ASSERT_GE(framesUntil([&] { return panel->nextElement() == 1; }), 0);
    // Twenty frames stay inside the waiting time: the single-extra test above sees at least 30
    // updates between the end of the effect and the slide out.
    frames(20);
    pick("pearl");
    ASSERT_GE(framesUntil([&] { return reportsOf("play by code sound fillExtra") == 2; }), 0);
    EXPECT_DOUBLE_EQ(view.x(), 1365) << "in place when the second picture arrives";
    EXPECT_FALSE(panel->isSliding());
    ASSERT_GE(framesUntil([&] { return panel->nextElement() == 2; }), 0);
    EXPECT_DOUBLE_EQ(view.x(), 1365);
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{"gem", "pearl", ""}));
}

TEST_F(RightPanelTest, AnExtraBeyondTheSlotsIsReportedAndThePanelStillCloses) {
    statusTest::useInventory(
        "<item name=\"gem\" asset=\"gemIcon\" extra=\"1\"/>"
        "<item name=\"pearl\" asset=\"pearlIcon\"/>");
    inventory().init();
    const auto panel = makePanel();
    panel->refreshView();
    pick("gem");
    ASSERT_GE(framesUntil([&] { return panel->nextElement() == 1; }), 0);
    // An extra the place's count missed: the panel has no slot for it.
    panel->appear("pearl");
    EXPECT_TRUE(errors.contains("no slot for extra pearl"));
    EXPECT_GE(framesUntil([&] { return !panel->view()->visible(); }, 400), 0);
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{"gem"}));
}

TEST_F(RightPanelTest, LeavingThePlaceEmptiesThePanelAndKeepsOtherListeners) {
    const auto panel = makePanel();
    panel->refreshView();
    int otherListener = 0;
    inventory().hasExtra->add([&otherListener](const std::string&) { ++otherListener; });
    pick("gem");
    frames(20);
    const auto big = panel->iconBig()->view();
    ASSERT_TRUE(onMenu(big.get()));

    panel->dispose();
    EXPECT_FALSE(onMenu(big.get()));
    EXPECT_FALSE(onMenu(panel->view().get()));
    EXPECT_EQ(panel->column()->numChildren(), 0);
    EXPECT_TRUE(panel->extras().empty());
    EXPECT_DOUBLE_EQ(panel->view()->x(), panel->hiddenPosition());
    // Cleared so that the check for no errors covers just the time after disposal: one more pick
    // and 100 updates of the disposed panel.
    errors.clear();
    pick("pearl");
    frames(100);
    // Two calls, for the gem and the pearl: dispose() takes off the panel's own listener and
    // leaves this one in place.
    EXPECT_EQ(otherListener, 2);
    EXPECT_FALSE(onMenu(panel->view().get())) << "no longer listening";
    EXPECT_TRUE(errors.empty()) << errors.messages().front();

    // The next place.
    inventory().init();
    // refreshView() brings the disposed panel back into use, with new slots, a count from 0 and
    // its listening restored. The shell landing in the first slot shows that nothing of the
    // interrupted gem was left over.
    panel->refreshView();
    EXPECT_EQ(panel->extras().size(), 3u);
    EXPECT_EQ(panel->nextElement(), 0);
    pick("shell");
    EXPECT_GE(framesUntil([&] { return panel->nextElement() == 1; }), 0);
    EXPECT_EQ(shown(*panel), (std::vector<std::string>{"shell", "", ""}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
