/*
 * Checks that a PiecesButton places the new-extras badge by the bounds of its view, removes and
 * stops it on dispose, and does without it when the status has no extras or the view cannot take
 * children. The fixture supplies the status and collects the reported errors, and the badge is the
 * registry's shared clip.
 */
#include "orvanta/ui/PiecesButton.h"

#include <memory>

#include <gtest/gtest.h>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/Button.h"
#include "orvanta/levels/LevelMenuFixture.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::ui::Button;
using orvanta::ui::PiecesButton;
using platform::display::Sprite;

using PiecesButtonTest = test_support::LevelMenuFixture;

// A view centred on its origin, 100 wide and 60 high.
std::shared_ptr<Sprite> centredView() {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0x2266AA);
    sprite->graphics().drawRect(-50, -30, 100, 60);
    return sprite;
}

TEST_F(PiecesButtonTest, NewExtrasPutTheBadgeNearTheTopRightCornerUntilDispose) {
    status->hasNewExtras = true;
    auto view = centredView();
    auto button = Button::create<PiecesButton>(view, false, true, 0.2, true);
    ASSERT_TRUE(button->hasIcon());
    const auto badge = com::kovra::loader::AssetsLibrary::getInstance().getAsset("Icon_NewExtras", {});
    // The last child is the one drawn on top, so the badge must lie above whatever else the view
    // holds.
    ASSERT_EQ(view->getChildAt(view->numChildren() - 1), badge);
    // The view spans x from -50 to 50 and y from -30 to 30, so 26 is 24 in from the right edge and
    // -4 is 26 below the top.
    EXPECT_EQ(badge->x(), 26);
    EXPECT_EQ(badge->y(), -4);
    EXPECT_TRUE(badge->isPlaying());
    button->dispose();
    EXPECT_FALSE(view->contains(badge));
    EXPECT_FALSE(badge->isPlaying());
}

TEST_F(PiecesButtonTest, WithoutNewExtrasThereIsNoBadge) {
    auto view = centredView();
    auto button = Button::create<PiecesButton>(view, false, true, 0.2, true);
    EXPECT_FALSE(button->hasIcon());
    EXPECT_EQ(view->numChildren(), 0);
    button->dispose();
}

// A picture that cannot hold children gets no badge, with a report, and still works.
TEST_F(PiecesButtonTest, AViewThatHoldsNoChildrenIsReportedAndKeepsNoBadge) {
    status->hasNewExtras = true;
    auto shape = std::make_shared<platform::display::Shape>();
    auto button = Button::create<PiecesButton>(shape, false, true, 0.2, true);
    EXPECT_FALSE(button->hasIcon());
    EXPECT_FALSE(errors.empty());
    button->dispose();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
