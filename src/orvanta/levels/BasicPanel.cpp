#include "orvanta/levels/BasicPanel.h"

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/TweenTypes.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/IconBig.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Clock.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

using com::kovra::utils::TweenTypes;
using com::kovra::view::ViewController;
using platform::display::DisplayObjectContainer;
using platform::display::MovieClip;

namespace {
constexpr const char* FILL_SOUND = "fillExtra";
}

BasicPanel::BasicPanel() = default;

BasicPanel::~BasicPanel() = default;

void BasicPanel::construct() {
    com::kovra::core::CoreLoop::getInstance().addObject(shared_from_this());
    createView();
    if (view_ != nullptr && viewContainer() == nullptr) {
        com::kovra::errors::throwError("panel without container: " + view_->name());
    }
    iconBig_ = std::make_unique<IconBig>([this](const std::string& element) { onBigCompleted(element); });
    refreshView();
    timeOpen_ = 500;
}

void BasicPanel::update() {
    if (isUpdating_) tween_.update();
    if (hasIconBig_) iconBig_->update();
    if (hasAppeared_ && timeAppeared_ + timeOpen_ < platform::core::Clock::getTimer()) {
        hasAppeared_ = false;
        disappear(SLIDE_FRAMES);
    }
    if (hasFx_) {
        const int frame = fx_->currentFrame();
        const bool atEnd = frame == fx_->totalFrames();
        // An effect shorter than the change frame still changes the slot, at its end.
        if (hasChangeIcon_ && (frame >= ICON_CHANGE_FRAME || atEnd)) changeIcon();
        if (atEnd) {
            fxCompleted();
            showNextPending();
        }
    }
}

void BasicPanel::changeIcon() {
    hasChangeIcon_ = false;
    const auto slot = container();
    if (slot == nullptr) return;
    // The slot's own picture is the bottom child; the effect is never taken for it.
    if (slot->numChildren() > 0 && slot->getChildAt(0) != fx_) slot->removeChildAt(0);
    icon_ = finalIcon();
    if (icon_ != nullptr) slot->addChild(icon_);
}

void BasicPanel::dispose() {
    isUpdating_ = false;
    tween_.dispose();
    restart();
    // A picture still flying would otherwise stay on the screen.
    if (iconBig_ != nullptr) iconBig_->clearView();
    disposeView();
}

void BasicPanel::restart() {
    hasIconBig_ = false;
    hasFx_ = false;
    hasChangeIcon_ = false;
    hasAppeared_ = false;
    hasPaused_ = false;
    pendingElements_.clear();
    if (fx_ != nullptr) fx_->gotoAndStop(1);
}

void BasicPanel::refreshView() { addViewToMenu(); }

void BasicPanel::appear(const std::string& element) {
    if (isShowingItem()) {
        pendingElements_.push_back(element);
        return;
    }
    element_ = element;
    // The open timer of an earlier item must not close the panel on this one.
    hasAppeared_ = false;
    showPanel(SLIDE_FRAMES);
    showIconBig();
}

void BasicPanel::appearPanel() {
    hasPaused_ = true;
    showPanel(PAUSE_SLIDE_FRAMES);
}

void BasicPanel::showPanel(int speed) {
    if (view_ == nullptr) return;
    addViewToMenu();
    view_->setVisible(true);
    isUpdating_ = true;
    tween_.addTween(view_, speed, property_, showPosition_, [this] { hasAppeared(); });
}

void BasicPanel::moveIconBigTo(int x, int y) {
    iconBig_->showIcon(element_, x, y);
    hasIconBig_ = true;
}

void BasicPanel::hasAppeared() {
    // The tween stops one eased step short of its end; the panel's slots are placed
    // from the exact position.
    if (view_ != nullptr) view_->setNumericProperty(property_, showPosition_);
    isUpdating_ = false;
    tween_.dispose();
}

void BasicPanel::onBigCompleted(const std::string& /*element*/) {
    hasIconBig_ = false;
    sound::SoundTypesManager::getInstance()->playSound(FILL_SOUND);
    const auto slot = container();
    if (slot == nullptr || fx_ == nullptr) {
        // Nothing to sparkle in: the slot changes at once and the item is done as if its
        // effect had ended.
        if (slot != nullptr) {
            hasChangeIcon_ = true;
            changeIcon();
        }
        fxCompleted();
        showNextPending();
        return;
    }
    slot->addChild(fx_);
    fx_->gotoAndPlay(1);
    hasFx_ = true;
    hasChangeIcon_ = true;
}

std::shared_ptr<DisplayObjectContainer> BasicPanel::container() const { return viewContainer(); }

void BasicPanel::disappear(int speed) {
    if (hasPaused_ || view_ == nullptr) return;
    isUpdating_ = true;
    tween_.addTween(
        view_, speed, property_, hiddenPosition_, [this] { completed(); }, TweenTypes::easeInOutQuint);
}

void BasicPanel::disappearPanel() {
    hasPaused_ = false;
    // An item on its way or sparkling keeps the panel in; its open timer closes it.
    if (isShowingItem()) return;
    // Closing now: an open time still running must not start a second slide out.
    hasAppeared_ = false;
    disappear(PAUSE_SLIDE_FRAMES);
}

void BasicPanel::completed() {
    if (view_ != nullptr) {
        view_->setNumericProperty(property_, hiddenPosition_);
        view_->setVisible(false);
    }
    isUpdating_ = false;
    tween_.dispose();
    if (hasPaused_) appearPanel();
}

void BasicPanel::fxCompleted() {
    hasFx_ = false;
    if (fx_ != nullptr) {
        if (fx_->parent() != nullptr) fx_->parent()->removeChild(fx_.get());
        fx_->gotoAndStop(1);
    }
    startOpenTimer();
}

void BasicPanel::showNextPending() {
    if (pendingElements_.empty()) return;
    const std::string next = pendingElements_.front();
    pendingElements_.pop_front();
    appear(next);
}

void BasicPanel::startOpenTimer() {
    timeAppeared_ = platform::core::Clock::getTimer();
    hasAppeared_ = true;
}

std::shared_ptr<MovieClip> BasicPanel::finalIcon() { return nullptr; }

void BasicPanel::clearAssets() {
    if (const auto slots = viewContainer()) slots->removeChildren();
}

std::shared_ptr<DisplayObjectContainer> BasicPanel::viewContainer() const {
    if (view_ == nullptr) return nullptr;
    return std::dynamic_pointer_cast<DisplayObjectContainer>(view_->getChildByName("container"));
}

void BasicPanel::addViewToMenu() {
    if (view_ == nullptr) return;
    ViewController::getInstance()->addView(view_, ViewController::MENU_LAYER);
}

void BasicPanel::removeViewFromMenu() {
    if (view_ == nullptr) return;
    ViewController::getInstance()->removeView(view_.get(), ViewController::MENU_LAYER);
}

}  // namespace orvanta::levels
