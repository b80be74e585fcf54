/*
 * Runs a top panel frame by frame on a test screen and checks its position, its slot picture, its
 * effect and the sounds reported. Picking "Final" sets the whole chain going: the big icon grows
 * and flies while the panel slides in, the effect plays over the slot and swaps the shadow for the
 * item, and the open time then sends the panel out again. Further tests cut into that chain with
 * the pause menu, a dispose or missing art. Expected frame numbers build on each other, so a
 * change to one duration shifts the later ones.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/levels/IconBig.h"
#include "orvanta/levels/PanelTestScreen.h"
#include "orvanta/levels/TopPanel.h"
#include "platform/display/MovieClip.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::BasicPanel;
using orvanta::levels::TopPanel;
using platform::core::Clock;
using platform::display::MovieClip;

// A top panel of the test's own, built as getInstance() builds the one of the game; it
// may take another effect or panel picture to show how the panel copes.
class OwnTopPanel : public TopPanel {
public:
    // Only stores the names. The pictures are made by construct(), because a virtual call during
    // the base constructor would not reach the createView() below, and the names would not be set
    // yet either.
    explicit OwnTopPanel(std::string fxName = "FX_Final", std::string viewName = "Panel_Top")
        : TopPanel(nullptr), fxName_(std::move(fxName)), viewName_(std::move(viewName)) {}

    // Builds in two steps: construct() runs only once the object is complete, so the overridden
    // createView() finds both names filled in.
    static std::shared_ptr<OwnTopPanel> make(std::string fxName = "FX_Final", std::string viewName = "Panel_Top") {
        auto panel = std::make_shared<OwnTopPanel>(std::move(fxName), std::move(viewName));
        panel->construct();
        return panel;
    }

    std::shared_ptr<platform::display::DisplayObjectContainer> slot() const { return container(); }
    const std::shared_ptr<MovieClip>& fx() const { return fx_; }
    int hiddenPosition() const { return hiddenPosition_; }

protected:
    // Lets the base class create its usual pictures first and then swaps in those with another
    // name. With both default names nothing is replaced, so the panel under test is the plain one.
    void createView() override {
        TopPanel::createView();
        if (fxName_ != "FX_Final") fx_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(fxName_, {});
        if (viewName_ != "Panel_Top") view_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(viewName_, {});
    }

private:
    std::string fxName_;
    std::string viewName_;
};

class TopPanelTest : public panels_test::PanelTestScreen {
protected:
    std::shared_ptr<OwnTopPanel> makePanel(std::string fxName = "FX_Final", std::string viewName = "Panel_Top") {
        return own(OwnTopPanel::make(std::move(fxName), std::move(viewName)));
    }
    // Frames until the condition holds, counted; -1 when it never did.
    int framesUntil(const std::function<bool()>& condition, int limit = 400) {
        // The condition is asked before each frame, so 0 means it held already and 5 means five
        // frames were run. With the limit of 400 a failure comes after 401 checks and 401 frames.
        for (int i = 0; i <= limit; ++i) {
            if (condition()) return i;
            frames();
        }
        return -1;
    }
    // Compares parents, which works because the library hands out the same clip each time a name
    // is asked for. An asset that does not exist counts as not shown.
    bool slotShows(const OwnTopPanel& panel, const char* asset) const {
        const auto picture = com::kovra::loader::AssetsLibrary::getInstance().getAsset(asset, {});
        return picture != nullptr && picture->parent() == panel.slot().get();
    }
};

TEST_F(TopPanelTest, TheGameHasOnePanelThatStaysOpenASecond) {
    const auto& panel = TopPanel::getInstance();
    own(panel);
    // The addresses of the returned references are compared: both calls must give the very same
    // stored pointer, not merely two pointers to one panel.
    EXPECT_EQ(&TopPanel::getInstance(), &panel);
    EXPECT_EQ(panel->timeOpen(), 1000);
    EXPECT_TRUE(onMenu(panel->view().get()));
    panel->dispose();
    EXPECT_FALSE(onMenu(panel->view().get()));
}

TEST_F(TopPanelTest, ItIsAFifthOfTheScreenWideCentredAndWaitsAboveTheTopEdge) {
    const auto panel = makePanel();
    const auto& view = *panel->view();
    // A screen width of 1365 makes the panel 273 wide and puts its centre at 682.5. The width
    // comes out of a scaling, hence the tolerance.
    EXPECT_NEAR(view.width(), 1365 / 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(view.scaleY(), view.scaleX());
    EXPECT_DOUBLE_EQ(view.x(), 682.5);
    // The hidden position is cut to an integer towards zero, while the first placing keeps the
    // fraction: a height of 120.6 gives a hidden position of -130 but a y of -130.6.
    EXPECT_EQ(panel->hiddenPosition(), static_cast<int>(-10 - view.height()));
    EXPECT_DOUBLE_EQ(view.y(), -10 - view.height());
    EXPECT_EQ(panel->height(), static_cast<int>(view.height()));
    EXPECT_TRUE(onMenu(&view));
    EXPECT_EQ(panel->slot()->numChildren(), 1);
    EXPECT_TRUE(slotShows(*panel, "IconShadow_Final"));
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(TopPanelTest, TheFinalItemFliesIntoItsSlotAndThePanelClosesASecondAfterTheEffect) {
    const auto panel = makePanel();
    const auto& view = *panel->view();
    const auto& icon = *panel->iconBig();
    pick("Final");
    ASSERT_NE(icon.view(), nullptr);
    const auto big = icon.view();
    EXPECT_TRUE(onMenu(big.get()));
    EXPECT_DOUBLE_EQ(big->x(), 682.5);
    EXPECT_DOUBLE_EQ(big->y(), 427);
    EXPECT_DOUBLE_EQ(big->scaleX(), 0.1);
    EXPECT_TRUE(panel->isSliding());

    // The slide in takes 30 frames and ends on the edge itself.
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 31);
    EXPECT_DOUBLE_EQ(view.y(), 0);
    EXPECT_TRUE(view.visible());

    // 25 frames of growth, then 10 of flight: the picture arrives on the 36th update,
    // with the sound, and the effect starts over the slot.
    errors.clear();
    // Counted from where the last wait stopped: 31 updates are behind us, so the 36th is five
    // frames away.
    EXPECT_EQ(framesUntil([&] { return icon.view() == nullptr; }), 36 - 31);
    EXPECT_FALSE(onMenu(big.get()));
    // Sounds show up here as reports. The list was emptied before the wait, so the count covers
    // the arrival alone.
    EXPECT_EQ(reportsOf("play by code sound fillExtra"), 1);
    ASSERT_EQ(panel->fx()->parent(), panel->slot().get());
    EXPECT_EQ(panel->fx()->currentFrame(), 1);

    // The slot's picture changes on the effect's 4th frame, once.
    EXPECT_EQ(framesUntil([&] { return !slotShows(*panel, "IconShadow_Final"); }), 3);
    // The effect stood on frame 1 when the wait began, and three frames later it is on frame 4,
    // where the swap takes place.
    EXPECT_EQ(panel->fx()->currentFrame(), 4);
    EXPECT_TRUE(slotShows(*panel, "Icon_Final"));

    // The effect's last frame ends it; a second later the panel slides out over 30 frames.
    EXPECT_EQ(framesUntil([&] { return panel->fx()->parent() == nullptr; }), 2);
    // The effect is rewound when it ends, so a later run starts from its first frame again.
    EXPECT_EQ(panel->fx()->currentFrame(), 1);
    const int effectEnd = Clock::getTimer();
    EXPECT_GT(framesUntil([&] { return panel->isSliding(); }), 0);
    // The slide out has to begin on the first frame after the open time of 1000 is over, so it may
    // come up to 17 later but not early.
    EXPECT_GT(Clock::getTimer(), effectEnd + 1000);
    EXPECT_LE(Clock::getTimer(), effectEnd + 1000 + 17);
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 31);
    EXPECT_FALSE(view.visible());
    // After a slide the panel rests on the integer hidden position, no longer on the fractional y
    // it was first given.
    EXPECT_DOUBLE_EQ(view.y(), panel->hiddenPosition());
    EXPECT_EQ(panel->slot()->numChildren(), 1);
    EXPECT_TRUE(slotShows(*panel, "Icon_Final"));

    // A refresh for another place without a dispose before it shows the shadow alone.
    panel->refreshView();
    EXPECT_EQ(panel->slot()->numChildren(), 1);
    EXPECT_TRUE(slotShows(*panel, "IconShadow_Final"));
}

TEST_F(TopPanelTest, ThePauseMenuHoldsThePanelInUntilPlayGoesOn) {
    const auto panel = makePanel();
    const auto& view = *panel->view();

    // Hidden: in over 15 frames, and out over 15 when play continues.
    panel->appearPanel();
    // One frame more than the slide's 15, because the first update only sets the starting position
    // and the movement follows on the next 15. The slides of 30 frames count 31 for the same
    // reason.
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 16);
    EXPECT_DOUBLE_EQ(view.y(), 0);
    // No item was picked, so no open time is running, and only disappearPanel() may take the panel
    // away.
    frames(200);
    EXPECT_DOUBLE_EQ(view.y(), 0);
    panel->disappearPanel();
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 16);
    EXPECT_FALSE(view.visible());

    // An item shown before the menu opened stays while the menu is open, however long.
    pick("Final");
    ASSERT_GE(framesUntil([&] { return panel->fx()->parent() == nullptr && !panel->isSliding(); }), 0);
    panel->appearPanel();
    // Puts the clock far beyond the open time; the frames after it give the panel the chance to
    // react, which it must not take while the menu is open.
    host.advanceTime(5000);
    frames(60);
    EXPECT_DOUBLE_EQ(view.y(), 0);
    EXPECT_TRUE(view.visible());
    panel->disappearPanel();
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 16);
    EXPECT_FALSE(view.visible());
}

TEST_F(TopPanelTest, AMenuClosedBeforeTheOpenTimeIsOverSlidesThePanelOutOnce) {
    const auto panel = makePanel();
    const auto& view = *panel->view();
    pick("Final");
    ASSERT_GE(framesUntil([&] { return panel->fx()->parent() == nullptr && !panel->isSliding(); }), 0);
    panel->appearPanel();
    frames(50);
    panel->disappearPanel();
    // The open time runs out during this slide: it must not start another one.
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 16);
    EXPECT_FALSE(view.visible());
    // Gives a second slide out time to begin, and the checks below show that none did.
    frames(60);
    EXPECT_FALSE(panel->isSliding());
    EXPECT_DOUBLE_EQ(view.y(), panel->hiddenPosition());
}

TEST_F(TopPanelTest, AMenuOpenedAndClosedWhileTheItemFliesLeavesThePanelInUntilItIsShown) {
    const auto panel = makePanel();
    const auto& view = *panel->view();
    pick("Final");
    // The picture still grows at this point, for growth takes 25 frames. The menu opens on frame
    // 10 and closes on frame 15, well before the arrival on the 36th update.
    frames(10);
    panel->appearPanel();
    frames(5);
    panel->disappearPanel();
    // The sound marks the arrival of the picture, so the position is checked at the moment the
    // slot is needed.
    ASSERT_GE(framesUntil([&] { return reportsOf("play by code sound fillExtra") == 1; }), 0);
    EXPECT_DOUBLE_EQ(view.y(), 0) << "in place when the picture arrives";
    EXPECT_TRUE(view.visible());
    ASSERT_GE(framesUntil([&] { return slotShows(*panel, "Icon_Final"); }), 0);
    EXPECT_DOUBLE_EQ(view.y(), 0);
    // Waiting at least 60 frames tells a close by the open time from a late effect of the menu's
    // closing, which would hide the panel within 16.
    EXPECT_GE(framesUntil([&] { return !view.visible(); }), 60) << "closed by its open time";
}

TEST_F(TopPanelTest, AnEmptySlotTakesTheFinalPictureAndThePanelCloses) {
    const auto panel = makePanel();
    // Takes the shadow out of the slot beforehand, so the item has to go in with no old picture to
    // replace.
    panel->clearAssets();
    pick("Final");
    EXPECT_GE(framesUntil([&] { return !panel->view()->visible(); }), 0);
    EXPECT_TRUE(slotShows(*panel, "Icon_Final"));
    EXPECT_EQ(panel->fx()->parent(), nullptr);
}

TEST_F(TopPanelTest, OpeningTheMenuDuringTheSlideOutTurnsThePanelRound) {
    const auto panel = makePanel();
    const auto& view = *panel->view();
    panel->appearPanel();
    // Twenty frames are more than the 16 a slide in needs, so the panel is fully in before it is
    // sent out. The eight frames below then stop it part of the way.
    frames(20);
    panel->disappearPanel();
    frames(8);
    const double turnedAt = view.y();
    EXPECT_LT(turnedAt, 0);
    EXPECT_GT(turnedAt, panel->hiddenPosition());
    panel->appearPanel();
    frames(1);
    EXPECT_DOUBLE_EQ(view.y(), turnedAt) << "the slide in starts where the panel is";
    // The frame already run was the one that sets the start, which leaves the 15 frames of
    // movement.
    EXPECT_EQ(framesUntil([&] { return !panel->isSliding(); }), 15);
    EXPECT_DOUBLE_EQ(view.y(), 0);
    EXPECT_TRUE(view.visible()) << "the slide out's end never came";
}

TEST_F(TopPanelTest, LeavingThePlaceMidFlightClearsTheScreenAndTheNextPlaceStartsAfresh) {
    const auto panel = makePanel();
    // A second listener on the same signal, to show that dispose() removes the panel's own and
    // leaves others in place.
    int otherListener = 0;
    inventory().hasFinal->add([&otherListener] { ++otherListener; });
    pick("Final");
    // Thirty frames fall after the 25 of growth and before the arrival, so the picture is on its
    // way.
    frames(30);
    const auto big = panel->iconBig()->view();
    ASSERT_TRUE(onMenu(big.get()));

    panel->dispose();
    EXPECT_FALSE(onMenu(big.get())) << "the picture in flight goes with the panel";
    EXPECT_FALSE(onMenu(panel->view().get()));
    EXPECT_EQ(panel->slot()->numChildren(), 0);
    EXPECT_DOUBLE_EQ(panel->view()->y(), panel->hiddenPosition());
    errors.clear();
    frames(100);
    EXPECT_EQ(reportsOf("play by code sound fillExtra"), 0) << "no arrival after the dispose";
    EXPECT_EQ(inventory().hasFinal->numListeners(), 1u) << "only the panel's own listener went";

    // The next place: one shadow in the slot, whether a dispose came before or not.
    inventory().init();
    // Refreshed twice on purpose: the second call must replace the first shadow and not lay
    // another one over it.
    panel->refreshView();
    panel->refreshView();
    EXPECT_EQ(panel->slot()->numChildren(), 1);
    EXPECT_TRUE(slotShows(*panel, "IconShadow_Final"));
    EXPECT_TRUE(onMenu(panel->view().get()));
    pick("Final");
    // One call for each pick, so the listener also outlived the inventory's init().
    EXPECT_EQ(otherListener, 2);
    // The item reaches the slot only if refreshView() listens again, since dispose() had taken the
    // panel's listener off.
    EXPECT_GE(framesUntil([&] { return slotShows(*panel, "Icon_Final"); }), 0);
}

TEST_F(TopPanelTest, AnEffectShorterThanFourFramesStillChangesTheSlot) {
    const auto panel = makePanel("FX_Short");
    pick("Final");
    // The start has to be awaited first: the effect has no parent before it begins either, so
    // waiting for the end alone would succeed at once.
    ASSERT_GE(framesUntil([&] { return panel->fx()->parent() != nullptr; }), 0);
    EXPECT_GE(framesUntil([&] { return panel->fx()->parent() == nullptr; }), 0);
    // The swap is tied to the effect's 4th frame, which this one never reaches, so its end has to
    // bring the swap about.
    EXPECT_TRUE(slotShows(*panel, "Icon_Final"));
    EXPECT_EQ(panel->slot()->numChildren(), 1);
}

TEST_F(TopPanelTest, MissingArtIsReportedAndTheItemStillGoesThrough) {
    struct Case {
        const char* fx;
        const char* view;
        const char* report;
    };
    // Each case spoils one thing: the effect, the whole panel picture, or the container inside the
    // picture.
    for (const Case& c : {Case{"FX_Missing", "Panel_Top", "no asset find MCFX_Missing"},
                          Case{"FX_Final", "Panel_Missing", "no asset find MCPanel_Missing"},
                          Case{"FX_Final", "Panel_NoContainer", "panel without container: Panel_NoContainer"}}) {
        SCOPED_TRACE(std::string(c.fx) + " " + c.view);
        errors.clear();
        const auto panel = makePanel(c.fx, c.view);
        EXPECT_TRUE(errors.contains(c.report));
        pick("Final");
        // The icon flies by itself and arrives on the 36th update whatever the panel lacks.
        frames(36);
        EXPECT_EQ(panel->iconBig()->view(), nullptr) << "the picture arrived";
        EXPECT_EQ(reportsOf("play by code sound fillExtra"), 1);
        // Without a panel picture there is nothing to slide or hide, and the height has to read as
        // 0.
        if (panel->view() != nullptr) {
            EXPECT_GE(framesUntil([&] { return !panel->view()->visible(); }), 0) << "closed after its time";
        } else {
            EXPECT_EQ(panel->height(), 0);
        }
        // These calls must get by without the missing picture too, so they are made in each case.
        panel->appearPanel();
        panel->disappearPanel();
        panel->dispose();
        // Takes the panel out of the loop and resets the inventory, so that the next case's frames
        // and pick start from a clean state.
        com::kovra::core::CoreLoop::getInstance().removeObject(panel.get());
        inventory().init();
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
