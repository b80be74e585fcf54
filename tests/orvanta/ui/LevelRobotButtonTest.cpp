/*
 * Checks how a LevelRobotButton treats a badge that it shares with other buttons. A test draws a
 * bare view, creates the button over it and reads back the view's children and the badge's own
 * position and playing state. The badge is looked up by name in the AssetsLibrary registry, so the
 * test and the button hold the same clip. Where a badge is wanted, the fixture's status is set
 * before create, because a later change of it has no effect on the button.
 */
#include "orvanta/ui/LevelRobotButton.h"

#include <memory>

#include <gtest/gtest.h>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/Button.h"
#include "orvanta/levels/LevelMenuFixture.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::ui::Button;
using orvanta::ui::LevelRobotButton;
using platform::display::MovieClip;
using platform::display::Sprite;

class LevelRobotButtonTest : public test_support::LevelMenuFixture {
protected:
    // The picture is drawn into the sprite's own graphics, which adds no child, so a child counted
    // later is one the button put there.
    static std::shared_ptr<Sprite> face() {
        auto sprite = std::make_shared<Sprite>();
        sprite->graphics().beginFill(0x33AA33);
        sprite->graphics().drawRect(0, 0, 120, 120);
        return sprite;
    }
    static std::shared_ptr<MovieClip> badge() {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset("Icon_NewExtras", {});
    }
};

TEST_F(LevelRobotButtonTest, WithoutNewExtrasThereIsNoBadgeAndDisposeLeavesTheViewAlone) {
    auto view = face();
    auto button = Button::create<LevelRobotButton>(view, false, true, true);
    EXPECT_FALSE(button->hasIcon());
    EXPECT_EQ(view->numChildren(), 0);
    button->dispose();
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(LevelRobotButtonTest, NewExtrasPutThePlayingBadgeAtItsFixedPlaceUntilDispose) {
    status->hasNewExtras = true;
    auto view = face();
    auto button = Button::create<LevelRobotButton>(view, false, true, true);
    ASSERT_TRUE(button->hasIcon());
    ASSERT_EQ(view->numChildren(), 1);
    const auto icon = badge();
    EXPECT_EQ(view->getChildAt(0), icon);
    EXPECT_EQ(icon->x(), 23);
    EXPECT_EQ(icon->y(), 13);
    EXPECT_TRUE(icon->isPlaying());

    // The badge stays for the button's life, whatever the status says later.
    status->hasNewExtras = false;
    EXPECT_EQ(view->numChildren(), 1);
    button->dispose();
    EXPECT_EQ(view->numChildren(), 0);
    // The registry's clip outlives the button, so taking it off the view is not enough: dispose
    // has to stop it too.
    EXPECT_FALSE(icon->isPlaying());
}

// The registry has one badge object: a newer button takes it, and the older one's
// disposal must not pull it from the newer one's view.
TEST_F(LevelRobotButtonTest, DisposingAnOlderButtonLeavesTheBadgeANewerOneTook) {
    status->hasNewExtras = true;
    auto olderView = face();
    auto newerView = face();
    auto older = Button::create<LevelRobotButton>(olderView, false, true, true);
    auto newer = Button::create<LevelRobotButton>(newerView, false, true, true);
    // Drops anything reported while the buttons were created, so that the check below covers the
    // older button's dispose alone.
    errors.clear();
    older->dispose();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(newerView->numChildren(), 1);
    EXPECT_EQ(newerView->getChildAt(0), badge());
    newer->dispose();
    EXPECT_EQ(newerView->numChildren(), 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
