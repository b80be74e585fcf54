/*
 * Drives the panel shown at the end of a level, from building and layout to the player's choice
 * and the removal. build() creates it and records what onAction reports; show() puts it on the
 * menu layer over the shared modal background, and a touch on a button then gives one choice. The
 * panel clip sits above that background as the last child, which is how clip() finds it. dispose()
 * takes the panel, its listeners and the dimming away again.
 */
#include "orvanta/levels/CompleteLevelPanel.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/LevelMenuFixture.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::view::ViewController;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::CompleteLevelPanel;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::MovieClip;

class CompleteLevelPanelTest : public test_support::LevelMenuFixture {
protected:
    ~CompleteLevelPanelTest() override {
        if (panel) panel->dispose();
    }

    void build() {
        panel = std::make_shared<CompleteLevelPanel>();
        panel->onAction.add([this](int action) { choices.push_back(action); });
    }
    // The panel clip: the panel's topmost child apart from the modal background.
    std::shared_ptr<MovieClip> clip() const {
        return std::dynamic_pointer_cast<MovieClip>(panel->getChildAt(panel->numChildren() - 1));
    }
    DisplayObjectContainer& part(const std::string& name) const { return *clip()->getChildByName(name)->asContainer(); }
    DisplayObject& button(const std::string& name) const { return *clip()->getChildByName(name); }

    std::shared_ptr<CompleteLevelPanel> panel;
    std::vector<int> choices;
};

TEST_F(CompleteLevelPanelTest, ThePanelIsSizedFromTheDeviceHeightAndCentred) {
    build();
    const auto panelClip = clip();
    // The hundredth of the height is cut to a whole number: a height of 768 gives 7, so the panel
    // is 595 high, starts at 105 and ends at 700.
    const int unit = view->deviceHeight() / 100;
    EXPECT_NEAR(panelClip->height(), 85 * unit, 1e-6);
    EXPECT_DOUBLE_EQ(panelClip->scaleX(), panelClip->scaleY());
    EXPECT_EQ(panelClip->y(), 15 * unit);
    EXPECT_NEAR(panelClip->x() + panelClip->width() / 2, view->deviceWidth() / 2.0, 1e-6);
}

TEST_F(CompleteLevelPanelTest, TheTitleIsTheOneOfTheDeviceLanguageAndThePictureIsTheCompletionPart) {
    AppCommunicationHelper::language = "fr";
    build();
    auto& title = part("containerCompleted");
    ASSERT_EQ(title.numChildren(), 1);
    EXPECT_EQ(title.getChildAt(0), com::kovra::loader::AssetsLibrary::getInstance().getAsset("Completed_fr", {}));

    auto& picture = part("container");
    ASSERT_EQ(picture.numChildren(), 1);
    const auto shot = std::dynamic_pointer_cast<platform::display::Bitmap>(picture.getChildAt(0));
    ASSERT_NE(shot, nullptr);
    const auto drawn = com::kovra::bitmap::BitmapLibrary::getInstance().getPart("Popup_CompletedAnimation");
    EXPECT_EQ(shot->bitmapData(), drawn->bitmapData);
    // The part's bitmap is drawn zoomed, so both scale and offset are divided by the zoom: with
    // zoom 2 and boundsX -30 the picture gets scale 0.5 and x -15.
    EXPECT_DOUBLE_EQ(shot->scaleX(), 1 / drawn->zoom);
    EXPECT_DOUBLE_EQ(shot->x(), drawn->boundsX / drawn->zoom);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// A language the art has no title for, or a missing picture: reported, and the panel
// still takes the player on.
TEST_F(CompleteLevelPanelTest, AMissingTitleOrPictureIsReportedAndThePanelStillWorks) {
    // The language and the cleared animations have to be in place before build(), which picks the
    // title and the picture. Clearing the state animations takes away the picture's source.
    AppCommunicationHelper::language = "ja";
    com::kovra::bitmap::BitmapLibrary::getInstance().clearAllStateAnimations();
    build();
    EXPECT_TRUE(errors.contains("no asset find MCCompleted_ja"));
    EXPECT_TRUE(errors.contains("missing part Popup_CompletedAnimation"));
    EXPECT_EQ(part("containerCompleted").numChildren(), 0);
    panel->show();
    tapOn(button("Btn_Play"));
    EXPECT_EQ(choices, std::vector<int>{CompleteLevelPanel::CONTINUE});
}

TEST_F(CompleteLevelPanelTest, ShowDimsTheScreenUnderThePanelOnTheMenuLayer) {
    build();
    EXPECT_FALSE(onMenuLayer(panel.get()));
    panel->show();
    EXPECT_TRUE(onMenuLayer(panel.get()));
    const auto modal = modalBackground();
    // The background has to be the lowest child, or it would cover the panel and clip() would no
    // longer find the panel clip.
    EXPECT_EQ(panel->getChildAt(0), modal);
    EXPECT_DOUBLE_EQ(modal->alpha(), 0.7);
    EXPECT_TRUE(modal->cacheAsBitmap());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"levelCompleted"});
}

TEST_F(CompleteLevelPanelTest, EachButtonSoundsAndReportsItsChoiceOnTheTouchDown) {
    struct Case {
        const char* button;
        int choice;
        const char* sound;
    };
    for (const Case& c : {Case{"Btn_Play", 0, "btnPlay"}, Case{"Btn_Robot", 1, "btnSettings"}}) {
        build();
        panel->show();
        // show() has played levelCompleted; clearing errors removes it from soundsPlayed() as
        // well, which leaves the button's sound alone.
        errors.clear();
        choices.clear();
        const auto bounds = button(c.button).getBounds(nullptr);
        host.touchBegin(1, bounds.x + 10, bounds.y + 10);
        EXPECT_EQ(choices, std::vector<int>{c.choice}) << c.button;
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{c.sound}) << c.button;
        host.touchEnd(1, bounds.x + 10, bounds.y + 10);
        // build() replaces the pointer in the next round, so this panel is disposed first and
        // gives the shared background back.
        panel->dispose();
    }
}

// The level leaves as soon as it hears a choice: later taps, a second finger on the other
// button or the same one again, must not make it leave a second time.
TEST_F(CompleteLevelPanelTest, OnlyTheFirstChoiceIsReported) {
    build();
    panel->show();
    // Both fingers are down at once, and either touch would be a choice by itself; the two taps
    // after the release try the same buttons again. Btn_Robot was touched first, so its choice is
    // the one that stands.
    host.touchBegin(1, button("Btn_Robot").getBounds(nullptr).x + 5, button("Btn_Robot").getBounds(nullptr).y + 5);
    host.touchBegin(2, button("Btn_Play").getBounds(nullptr).x + 5, button("Btn_Play").getBounds(nullptr).y + 5);
    host.touchEnd(1, 0, 0);
    host.touchEnd(2, 0, 0);
    tapOn(button("Btn_Play"));
    tapOn(button("Btn_Robot"));
    EXPECT_EQ(choices, std::vector<int>{CompleteLevelPanel::EXTRAS});
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"levelCompleted", "btnSettings"}));
    EXPECT_TRUE(panel->hasChosen());
}

TEST_F(CompleteLevelPanelTest, ATapBeforeThePanelIsShownChoosesNothing) {
    build();
    tapOn(button("Btn_Play"));
    // The panel is not on the menu layer yet. The early tap must not use up the single choice
    // either, which the second tap shows.
    EXPECT_TRUE(choices.empty());
    panel->show();
    tapOn(button("Btn_Play"));
    EXPECT_EQ(choices, std::vector<int>{CompleteLevelPanel::CONTINUE});
}

// As the level does: its exit disposes the panel and lets go of it inside the choice.
TEST_F(CompleteLevelPanelTest, AListenerMayDisposeAndDropThePanelInsideTheChoice) {
    build();
    panel->show();
    // A weak pointer, so that watching the panel does not keep it alive; expired() then shows that
    // nothing holds on to it once the tap is over.
    std::weak_ptr<CompleteLevelPanel> watched = panel;
    panel->onAction.add([this](int) {
        panel->dispose();
        panel.reset();
    });
    tapOn(button("Btn_Play"));
    EXPECT_EQ(choices, std::vector<int>{CompleteLevelPanel::CONTINUE});
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(modalBackground()->alpha(), 1);
}

TEST_F(CompleteLevelPanelTest, DisposeTakesEverythingAwayOnceAndHearsNoMoreTaps) {
    build();
    panel->show();
    // The bounds and the title are fetched first: after dispose() the panel has no children, so
    // clip() would have nothing to look in.
    const auto playBounds = button("Btn_Play").getBounds(nullptr);
    const auto title = part("containerCompleted").getChildAt(0);
    panel->dispose();
    // The fixture's destructor disposes the panel once more, so a repeated call has to do no harm.
    panel->dispose();
    const auto modal = modalBackground();
    EXPECT_EQ(modal->parent(), nullptr);
    EXPECT_DOUBLE_EQ(modal->alpha(), 1);
    EXPECT_FALSE(modal->cacheAsBitmap());
    EXPECT_FALSE(onMenuLayer(panel.get()));
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_EQ(title->parent(), nullptr);
    EXPECT_EQ(panel->onAction.numListeners(), 0U);
    tapAt(playBounds.x + 5, playBounds.y + 5);
    EXPECT_TRUE(choices.empty());
}

// The background is shared: turning the mode off while another screen holds it only
// gives it back its alpha and caching.
TEST_F(CompleteLevelPanelTest, ModalModeOffLeavesABackgroundThePanelDoesNotHold) {
    build();
    const auto modal = modalBackground();
    view->addViewAt(modal, ViewController::MENU_LAYER, 0);
    modal->setAlpha(0.7);
    modal->setCacheAsBitmap(true);
    // The background was put on the layer by the test and not by show(), so the panel may reset
    // its look but must leave it in place; the test removes it itself.
    panel->setModalMode(false);
    EXPECT_TRUE(onMenuLayer(modal.get()));
    EXPECT_DOUBLE_EQ(modal->alpha(), 1);
    EXPECT_FALSE(modal->cacheAsBitmap());
    view->removeView(modal.get(), ViewController::MENU_LAYER);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
