/*
 * Checks the dialog that restarts the game: accepting wipes the progress kept on the device,
 * cancelling leaves it alone, and neither touches the cloud copy. Each test first calls
 * playedAWhile, which fills the progress, puts a screen behind the dialog and opens it. The tests
 * then tap its buttons and look at the progress in memory, in the files and in the database.
 */
#include "orvanta/enterState/RestartPopup.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/enterState/TitleDialogFixture.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::enterState::RestartPopup;

class RestartPopupTest : public test_support::TitleDialogFixture {
protected:
    ~RestartPopupTest() override {
        // The dialog goes before the screen it was measured against. The view is shared by the
        // process, so a screen left on it would still be there in the next test.
        if (popup) popup->dispose();
        if (screen) view->removeView(screen.get(), 0);
    }
    // Progress worth losing: level 3, two extras (one viewed), both markers set, and its
    // cloud copy saved.
    void playedAWhile() {
        status = startProgress();
        writeCloud("levelData.txt", "3");
        // The order matters: the cloud file is written, the facade is asked for the level,
        // settling lets the answer arrive, and only then can the progress adopt it.
        facade().onRetrieveLevel();
        settle();
        status->restoreFromGameCenter();
        status->storeExtra("a");
        status->setExtraViewed("a");
        status->storeExtra("b");
        status->playedFirstLevel();
        status->completedGame();
        // The title's screen behind it: the dialog takes its size from what is shown.
        screen = std::make_shared<platform::display::Sprite>();
        screen->graphics().beginFill(0x223344);
        screen->graphics().drawRect(0, 0, view->deviceWidth(), view->deviceHeight());
        // Added before the dialog is made and shown, since the dialog's height is taken from what
        // the view displays. Layer 0 must match the one in the destructor.
        view->addView(screen, 0);
        popup = std::make_shared<RestartPopup>();
        // As on the title, the owner hides the dialog when it asks, and the count shows how often
        // it asked.
        popup->hasToHide->add([this] {
            ++hides;
            popup->setVisible(false);
        });
        popup->setVisible(true);
    }
    const platform::display::DisplayObject& button(const char* name) const {
        return *asset("Restart_Popup")->getChildByName(name);
    }

    std::shared_ptr<orvanta::menu::GameStatus> status;
    std::shared_ptr<RestartPopup> popup;
    std::shared_ptr<platform::display::Sprite> screen;
    int hides = 0;
};

TEST_F(RestartPopupTest, AcceptClearsTheLocalProgressAndLeavesTheCloudCopy) {
    playedAWhile();
    // Checked first, so that the 0 found after accepting proves a reset and not a level that was
    // never stored.
    ASSERT_EQ(storedNumber("level"), 3);
    EXPECT_TRUE(onMenuLayer(asset("Restart_Popup").get()));
    tapOn(button("Accept"));
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(onMenuLayer(asset("Restart_Popup").get()));
    EXPECT_EQ(storedNumber("level"), 0);
    EXPECT_EQ(stored("firstTime"), "0");
    EXPECT_EQ(stored("completed"), "0");
    EXPECT_EQ(query("SELECT position FROM level WHERE name='Orvanta'"), 0);
    // Both marks must be cleared on every extra, so one row with either of them left would fail.
    EXPECT_EQ(query("SELECT COUNT(*) FROM extras WHERE captured=1 OR viewed=1"), 0);
    EXPECT_FALSE(status->hasDoneFirstTime);
    EXPECT_FALSE(status->hasCompletedGame);
    // The cloud still has level 3, which a later Sync can bring back, as it adopts a higher level
    // than the local one.
    EXPECT_EQ(stored("cloud/levelData.txt"), "3");
}

TEST_F(RestartPopupTest, CancelChangesNothingAndHiddenButtonsIgnoreTouches) {
    playedAWhile();
    tapOn(button("Cancel"));
    EXPECT_EQ(hides, 1);
    tapOn(button("Accept"));  // hidden: nothing happens
    // The count stays at 1 from Cancel; a second request would mean that the hidden button still
    // listens.
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(storedNumber("level"), 3);
    EXPECT_EQ(stored("completed"), "1");
    // Counting distinct names gives each extra once, even if it has more than one row.
    EXPECT_EQ(query("SELECT COUNT(DISTINCT name) FROM extras WHERE captured=1"), 2);
}

TEST_F(RestartPopupTest, TheDialogIsHalfTheRootViewHighWithItsTextAndCentred) {
    playedAWhile();
    const auto clip = asset("Restart_Popup");
    // The height may be off by one unit, while the centring below is held much tighter.
    EXPECT_NEAR(clip->height(), view->deviceHeight() * 0.5, 1.0);
    EXPECT_DOUBLE_EQ(clip->scaleX(), clip->scaleY());
    EXPECT_NEAR(clip->x() + clip->width() / 2, view->deviceWidth() / 2.0, 1e-6);
    const auto* holder = clip->getChildByName("container")->asContainer();
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0), asset("RestartTxt_en"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
