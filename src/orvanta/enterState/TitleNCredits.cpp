/*
 * Puts the title picture on the menu layer and, on request, joins two credits pages to it as a
 * rolling strip. The constructor draws the title and subscribes to touches; the pages are built on
 * the first visibleCredits(true) and reused afterwards. Touch handlers only record finger
 * positions, and update() turns that record, or a fixed step when no finger is down, into one
 * shift of the strip, after which recheckPositions() carries pieces from one end to the other.
 * dispose() must run before the object goes away, because the input router and the stage hold its
 * address.
 */
#include "orvanta/enterState/TitleNCredits.h"

#include <cstddef>
#include <vector>

#include "com/kovra/bitmap/BitmapUtils.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/Convert.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace orvanta::enterState {

using com::kovra::bitmap::BitmapUtils;
using com::kovra::input::MouseInput;
using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using platform::core::Convert;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::MovieClip;
using platform::display::PixelSnapping;
using platform::display::Sprite;
using platform::display::TouchEvent;

namespace {
// Every digit place is this wide; a wider picture is cut.
constexpr int DIGIT_WIDTH = 16;

int deviceWidth() { return ViewController::getInstance()->deviceWidth(); }
int deviceHeight() { return ViewController::getInstance()->deviceHeight(); }

// The clip as it stands (its scale applied) as one smoothed bitmap centred on its
// holder's x, its top edge on the holder's y.
std::shared_ptr<Bitmap> drawnCentred(const std::shared_ptr<MovieClip>& clip) {
    const auto pixels = BitmapUtils::DOToBitmap(clip);
    auto bitmap = std::make_shared<Bitmap>(pixels, PixelSnapping::Never, true);
    bitmap->setX(-(bitmap->width() * 0.5));
    return bitmap;
}

std::string digitName(const std::vector<std::string>& parts, std::size_t part, std::size_t character) {
    // Both bounds are checked before indexing, so an empty or short version yields zeros instead
    // of reading past the end. "1.4.12" gives num1, num4, num1, num2 and, for the absent third
    // character, num0.
    if (part < parts.size() && character < parts[part].size()) {
        const char c = parts[part][character];
        if (c >= '0' && c <= '9') return std::string("num") + c;
    }
    return "num0";
}
}  // namespace

TitleNCredits::TitleNCredits(double scale) : scale_(scale) {
    titleContainer_ = std::make_shared<Sprite>();
    if (const auto title =
            AssetsLibrary::getInstance().getAsset("Title", EnterState::pieces().playsWithout("its title's name"))) {
        title->setScaleX(scale_);
        title->setScaleY(scale_);
        titleContainer_->addChild(drawnCentred(title));
    }
    // Converting before doubling keeps the position an even whole number near the middle: a width
    // of 1026 gives 256.5, then 256, then 512.
    titleContainer_->setX(Convert::toInt32(deviceWidth() * 0.25) * 2);
    centerTitle();
    ViewController::getInstance()->addView(titleContainer_, ViewController::MENU_LAYER);
    auto& router = MouseInput::getInstance();
    router.subscribeDown(this, &TitleNCredits::onDown);
    router.subscribeUp(this, &TitleNCredits::onUp);
    subscribed_ = true;
}

std::array<std::string, 5> TitleNCredits::versionDigitNames(const std::string& version) {
    const auto parts = Convert::split(version, ".");
    return {digitName(parts, 0, 0), digitName(parts, 1, 0), digitName(parts, 2, 0), digitName(parts, 2, 1),
            digitName(parts, 2, 2)};
}

void TitleNCredits::centerTitle() {
    // Rests the title about two sevenths down the screen: a height of 700 gives 100, doubled to
    // 200.
    if (titleContainer_) titleContainer_->setY(Convert::toInt32(deviceHeight() / 7.0) * 2);
}

void TitleNCredits::visibleCredits(bool value) {
    if (value) {
        // The pages must exist before centerCredits(), which places them from the title's current
        // position and returns early when one is missing.
        if (!hasCreatedCredits_) createBitmapDataOfCredits();
        centerCredits();
    }
    if (creditsContainer_) creditsContainer_->setVisible(value);
    if (creditsContainer2_) creditsContainer2_->setVisible(value);
    isModeCredits_ = value;
    isUp_ = value;
    // Scrolling may have left the title anywhere, so hiding the credits puts it back. The next
    // showing depends on this, since the pages are stacked below wherever the title stands.
    if (!value) centerTitle();
}

void TitleNCredits::createBitmapDataOfCredits() {
    // Set once and not cleared by dispose(), so the pages are built, and the achievement stored,
    // at most once per object.
    hasCreatedCredits_ = true;
    com::kovra::gameCenter::GameCenterController::getInstance().storeAchievement(ACHIEVEMENT);
    creditsContainer_ = createCreditsPart("Credits1", true);
    creditsContainer2_ = createCreditsPart("Credits2");
    const auto& view = ViewController::getInstance();
    view->addView(creditsContainer_, ViewController::MENU_LAYER);
    view->addView(creditsContainer2_, ViewController::MENU_LAYER);
}

std::shared_ptr<Sprite> TitleNCredits::createCreditsPart(const std::string& asset, bool version) {
    auto part = std::make_shared<Sprite>();
    if (const auto clip =
            AssetsLibrary::getInstance().getAsset(asset, EnterState::pieces().playsWithout("its credits"))) {
        clip->setScaleX(scale_);
        clip->setScaleY(scale_);
        // The digits have to be in the clip before the next line flattens it into a bitmap; a
        // later change to the clip would not show. Without the clip the part stays an empty
        // sprite, which can still be placed and scrolled.
        if (version) addVersion(*clip);
        part->addChild(drawnCentred(clip));
    }
    part->setX(deviceWidth() * 0.5);
    return part;
}

void TitleNCredits::centerCredits() {
    if (!creditsContainer_ || !creditsContainer2_ || !titleContainer_) return;
    // Page one goes first because page two is measured from it. With scale 2, a title at 200 that
    // is 120 high puts page one at 200 + 120 + 100 = 420; if that page is 500 high, page two lands
    // at 420 + 500 + 120 = 1040.
    creditsContainer_->setY(titleContainer_->y() + titleContainer_->height() + GAP_TITLE_TO_PAGE1 * scale_);
    creditsContainer2_->setY(creditsContainer_->y() + creditsContainer_->height() + GAP_PAGE1_TO_PAGE2 * scale_);
}

void TitleNCredits::addVersion(MovieClip& clip) {
    const auto names = versionDigitNames(levels::AppCommunicationHelper::version);
    for (std::size_t place = 0; place < names.size(); ++place) {
        // Places count from 0 here but from 1 in the art, so names[0] belongs in "vNum1". A holder
        // that is absent or cannot have children is skipped and the other digits are still filled
        // in.
        const auto holder = clip.getChildByName("vNum" + std::to_string(place + 1));
        auto* container = holder ? holder->asContainer() : nullptr;
        if (container == nullptr) continue;
        // The page's clip is the library's own: a digit left from an earlier title visit
        // would show under the new one.
        container->removeChildren();
        if (const auto digit = createNumBitmap(names[place])) container->addChild(digit);
    }
}

std::shared_ptr<Bitmap> TitleNCredits::createNumBitmap(const std::string& asset) {
    const auto clip = AssetsLibrary::getInstance().getAsset(
        asset == "num" ? "num0" : asset, EnterState::pieces().playsWithout("the version in its credits"));
    if (!clip) return nullptr;
    Sprite holder;
    holder.addChild(clip);
    // The extra pixel keeps a fractional last row from being lost in the conversion: a height of
    // 20.4 becomes 21.4, then 21. Each call draws into pixels of its own, so a digit that occurs
    // twice in the version can stand in two holders.
    auto pixels = std::make_shared<BitmapData>(DIGIT_WIDTH, Convert::toInt32(holder.height() + 1), true, 0x00000000);
    pixels->draw(holder);
    // The clip outlives this local holder, so it is detached while both still exist.
    holder.removeChild(clip.get());
    auto bitmap = std::make_shared<Bitmap>(pixels, PixelSnapping::Auto, false);
    // Puts the picture's bottom edge on the holder's y, so digits of different heights share a
    // baseline.
    bitmap->setY(-bitmap->height());
    return bitmap;
}

void TitleNCredits::onDown(const com::kovra::input::Touch& touch) {
    // The first finger down owns the drag; others are ignored until that one is lifted.
    if (isDragging_) return;
    isDragging_ = true;
    touchID_ = touch.id;
    // Both positions start equal, so the first distance() of a drag is 0 and the strip does not
    // jump to the finger.
    touchMoveY_ = posY_ = Convert::toPosition(touch.onStage.y);
    if (auto* stage = ViewController::getInstance()->stage()) {
        stage->addEventListener(TouchEvent::TOUCH_MOVE, this, &TitleNCredits::onTouchMove);
    }
}

void TitleNCredits::onTouchMove(TouchEvent& evt) {
    if (evt.touchPointID() == touchID_) touchMoveY_ = Convert::toPosition(evt.stageY());
}

void TitleNCredits::onUp(const com::kovra::input::Touch& touch) {
    if (!isDragging_ || touch.id != touchID_) return;
    stopFollowingTouch();
    isDragging_ = false;
}

void TitleNCredits::stopFollowingTouch() {
    if (auto* stage = ViewController::getInstance()->stage()) {
        stage->removeEventListener(TouchEvent::TOUCH_MOVE, this, &TitleNCredits::onTouchMove);
    }
}

int TitleNCredits::distance() {
    // Returns the travel since the previous call and uses it up. A finger that goes down at 300
    // and reports 310 and 325 before the next update gives 25, then 0 while it rests.
    const int d = touchMoveY_ - posY_;
    posY_ = touchMoveY_;
    return d;
}

void TitleNCredits::update() {
    if (!isModeCredits_) return;
    if (isDragging_) {
        moveBy(distance());
        recheckPositions();
    } else if (isUp_) {
        moveBy(-SCROLL_STEP);
        recheckPositions();
    }
}

void TitleNCredits::moveBy(double dy) {
    // All pieces shift by the same amount, which keeps the gaps set by centerCredits().
    for (const auto& piece : {titleContainer_, creditsContainer_, creditsContainer2_}) {
        if (piece) piece->setY(piece->y() + dy);
    }
}

void TitleNCredits::recheckPositions() {
    if (!titleContainer_ || !creditsContainer_ || !creditsContainer2_) return;
    auto& title = *titleContainer_;
    auto& page1 = *creditsContainer_;
    auto& page2 = *creditsContainer2_;
    const double s = scale_;
    const double h = deviceHeight();
    // A piece wholly above the screen goes behind the last one. At scale 1, with heights 100, 200
    // and 300, a title at -101 has the pages at 49 and 309, so it moves to 309 + 300 + 180 = 789.
    if (title.y() < -title.height()) title.setY(page2.y() + page2.height() + GAP_PAGE2_TO_TITLE * s);
    if (page1.y() < -page1.height()) page1.setY(title.y() + title.height() + GAP_TITLE_TO_PAGE1 * s);
    if (page2.y() < -page2.height()) page2.setY(page1.y() + page1.height() + GAP_PAGE1_TO_PAGE2 * s);
    // The reverse wrap, for dragging down, also undoes a jump that landed below the screen. On a
    // screen 768 high the title sent to 789 returns to 49 - 100 - 50 = -101, and so waits above
    // until its place at the bottom comes into view.
    if (title.y() > h) title.setY(page1.y() - title.height() - GAP_TITLE_TO_PAGE1 * s);
    if (page1.y() > h) page1.setY(page2.y() - page1.height() - GAP_PAGE1_TO_PAGE2 * s);
    if (page2.y() > h) page2.setY(title.y() - page2.height() - GAP_PAGE2_TO_TITLE * s);
}

void TitleNCredits::dispose() {
    // The flag lets a repeated dispose() skip the unsubscribing.
    if (subscribed_) {
        auto& router = MouseInput::getInstance();
        router.unsubscribeDown(this, &TitleNCredits::onDown);
        router.unsubscribeUp(this, &TitleNCredits::onUp);
        subscribed_ = false;
    }
    stopFollowingTouch();
    const auto& view = ViewController::getInstance();
    if (titleContainer_) {
        view->removeView(titleContainer_.get(), ViewController::MENU_LAYER);
        titleContainer_.reset();
    }
    ITitleCredits::dispose();
    if (hasCreatedCredits_) {
        // Iterates over pointers to the members so that reset() clears the fields themselves, not
        // copies.
        for (auto* page : {&creditsContainer_, &creditsContainer2_}) {
            if (!*page) continue;
            (*page)->removeChildren();
            view->removeView(page->get(), ViewController::MENU_LAYER);
            page->reset();
        }
    }
}

}  // namespace orvanta::enterState
