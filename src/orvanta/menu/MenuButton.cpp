#include "orvanta/menu/MenuButton.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/menu/MenuButtonData.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/Lines.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/StandInButton.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace orvanta::menu {

using com::kovra::bitmap::AnimatedBitmap;
using com::kovra::input::Touch;
using com::kovra::loader::AssetsLibrary;
using platform::core::Convert;

namespace {

int statusOf(const data::menu::MenuButtonData& entry) {
    return GameStatus::getInstance()->getLevelStatus(entry.name).status;
}

// Locked: never completed, or the current entry whose unlock is still to be shown.
bool looksLocked(const data::menu::MenuButtonData& entry, bool isChangingLevel) {
    const int status = statusOf(entry);
    return status == GameStatus::NOT_COMPLETED || (status == GameStatus::CURRENT && isChangingLevel);
}

// The menu checks its entries' pictures as its library comes in: a miss is told there, as
// the menu's data naming a picture no library holds (an entry's own picture is the way
// into its level, a locked one only a look).
com::kovra::loader::PieceNeed pictureNeed(bool locked) {
    const data::PieceSource menuData("the game", "the menu's data",
                                     data::MainData::assetsPath() + data::MainData::MENU_DATA_FILE,
                                     {data::MainData::assetsPath() + MenuState::MENU_FILE});
    return locked ? menuData.playsWithout("some of its pictures") : menuData.cannotPlayWithout();
}

std::shared_ptr<platform::display::DisplayObject> lookOf(const data::menu::MenuButtonData& entry, bool locked) {
    auto look =
        AssetsLibrary::getInstance().getAsset(locked ? entry.lockedPicture() : entry.picture(), pictureNeed(locked));
    if (look != nullptr || !locked) return look;
    // The lock is drawn on the entry's picture, and the open picture takes that picture's
    // place in the strip: without one, the entry would open into nothing to tap. Half the
    // spacing is about the room an entry has in the strip.
    return ui::StandInButton::make(entry.lockedPicture(), Lines::SPACING / 2, Lines::SPACING / 2,
                                   ui::StandInButton::Origin::Centre);
}

}  // namespace

MenuButton::MenuButton(Construction construction, std::shared_ptr<const data::menu::MenuButtonData> buttonData,
                       bool isPositionDown, bool isLast, bool isChangingLevel, TouchGate gate)
    : ScaleButton(construction, lookOf(*buttonData, looksLocked(*buttonData, isChangingLevel)), true, false, 0.2,
                  statusOf(*buttonData) != GameStatus::NOT_COMPLETED),
      idx(buttonData->i),
      levelName(buttonData->name),
      isComic(buttonData->isComic),
      isLast(isLast),
      buttonData_(std::move(buttonData)),
      isPositionDown_(isPositionDown),
      isClickable_(statusOf(*buttonData_) != GameStatus::NOT_COMPLETED),
      gate_(std::move(gate)) {
    if (looksLocked(*buttonData_, isChangingLevel)) {
        locker_ = std::make_shared<AnimatedBitmap>();
        locker_->setAnimation("Menu_Lock");
        if (auto* holder = view() != nullptr ? view()->asContainer() : nullptr) holder->addChild(locker_);
    }
    setWorldPosition();
}

void MenuButton::setWorldPosition() {
    if (view() == nullptr || buttonData_ == nullptr) return;
    view()->setX(std::round(buttonData_->i * Lines::SPACING));
    if (!isPositionDown_) view()->setY(view()->y() + Lines::ROW_OFFSET);
}

void MenuButton::setActive(bool value) {
    if (isClickable_) ScaleButton::setActive(value);
}

bool MenuButton::onDown(const Touch& touch) {
    if (gate_ && !gate_(touch.id)) return false;
    const bool wasDown = isDown();
    ScaleButton::onDown(touch);
    if (!wasDown && isDown()) {
        posX_ = Convert::toPosition(touch.onGamePlay.x);
        pressTouch_ = touch.id;
    }
    return false;
}

bool MenuButton::onUp(const Touch& touch) {
    if (!isDown() || touch.id != pressTouch_) return false;
    const int t = Convert::toPosition(touch.onGamePlay.x);
    if (std::abs(t - posX_) > TAP_SLIDE) {
        // Released without a click; the base only restores the size.
        setDown(false);
        ScaleButton::onUp(touch);
        return false;
    }
    const bool touched = hasTouched(touch);
    ScaleButton::onUp(touch);
    return touched;
}

void MenuButton::isOpening() {
    isOpening_ = true;
    lockOpenDelay_ = 0;
}

void MenuButton::update() {
    ScaleButton::update();
    if (!isOpening_) return;
    ++lockOpenDelay_;
    if (lockOpenDelay_ < LOCK_OPEN_DELAY) return;
    if (lockOpenDelay_ == LOCK_OPEN_DELAY) {
        lockOpen();
        // A listener may end the strip, and this button with it.
        const auto self = weak_from_this().lock();
        if (const auto opened = hasOpened) opened->dispatch();
        return;
    }
    if (locker_ == nullptr) {
        isOpening_ = false;
        return;
    }
    locker_->update();
    // Without its clip the lock has no end to wait for: the entry opens at once.
    if (locker_->totalFrames() == 0 || locker_->isLastFrame()) {
        if (locker_->parent() != nullptr) locker_->parent()->removeChild(locker_.get());
        locker_->dispose();
        locker_ = nullptr;
        isOpening_ = false;
        changeToOpen();
    }
}

void MenuButton::lockOpen() {
    if (locker_ != nullptr) {
        if (locker_->parent() != nullptr) locker_->parent()->removeChild(locker_.get());
        locker_->dispose();
    }
    sound::SoundTypesManager::getInstance()->playSound("unlockLevel");
    locker_ = std::make_shared<AnimatedBitmap>();
    locker_->setAnimation("Menu_LockOpen");
    isOpening_ = true;
    if (auto* holder = view() != nullptr ? view()->asContainer() : nullptr) holder->addChild(locker_);
    locker_->play();
}

void MenuButton::changeToOpen() {
    const auto old = view();
    auto* parent = old != nullptr ? old->parent() : nullptr;
    if (parent != nullptr) parent->removeChild(old.get());
    setView(AssetsLibrary::getInstance().getAsset(buttonData_->graphic, pictureNeed(false)));
    setWorldPosition();
    if (parent != nullptr && view() != nullptr) parent->addChild(view());
}

void MenuButton::dispose() {
    if (hasOpened) hasOpened->removeAll();
    hasOpened = nullptr;
    if (locker_ != nullptr) {
        locker_->dispose();
        locker_ = nullptr;
    }
    ScaleButton::dispose();
    buttonData_ = nullptr;
}

}  // namespace orvanta::menu
