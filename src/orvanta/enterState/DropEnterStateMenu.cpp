/*
 * Runs a drop-down menu by moving one clip along its frames: frame 1 is closed, the frame labelled
 * "Open" is open, and the frames from there to the last play the closing. A press on the head
 * starts the clip and raises isOpening_ or isClosing_; update then watches for the frame where
 * that run has to end and lowers the flag. Items are switched on when the opening ends and off
 * when the closing starts, and a pressed item leaves as a number through hasPressed.
 */
#include "orvanta/enterState/DropEnterStateMenu.h"

#include <string>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/Button.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace orvanta::enterState {

using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::view::ViewController;

namespace {
constexpr const char* OPEN_LABEL = "Open";
constexpr const char* HEAD_NAME = "Main";
constexpr const char* ITEM_PREFIX = "Button";
constexpr const char* GRAPHIC_NAME = "graphic";
constexpr const char* OPEN_SOUND = "btnSettings";
constexpr int MAX_ITEMS = 9;
}  // namespace

DropEnterStateMenu::DropEnterStateMenu(const std::string& asset, double scale) : asset_(asset), scale_(scale) {
    build();
}

DropEnterStateMenu::~DropEnterStateMenu() = default;

std::shared_ptr<DropEnterStateMenu> DropEnterStateMenu::create(const std::string& asset, double scale) {
    return std::make_shared<DropEnterStateMenu>(asset, scale);
}

void DropEnterStateMenu::build() {
    // A menu without its clip is an empty strip.
    dropMenu_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
        asset_, EnterState::pieces().playsWithout("its title's " + asset_ + " menu"));
    if (dropMenu_ != nullptr) {
        dropMenu_->gotoAndStop(1);
        dropMenu_->setScaleX(scale_);
        dropMenu_->setScaleY(scale_);
        ViewController::getInstance()->addView(dropMenu_, ViewController::MENU_LAYER);
        const auto head = dropMenu_->getChildByName(HEAD_NAME);
        if (head != nullptr) {
            head_ = Button::create<Button>(head, true, true, true);
            connections_ += head_->hasMouseUp->add(this, &DropEnterStateMenu::onOpen);
            addComponent(head_);
        } else {
            // Nothing opens such a menu; its items stay inactive.
            com::kovra::errors::throwError("drop menu " + asset_ + " has no head button " + HEAD_NAME);
        }
    }
    // Items are taken until the first missing number, so Button1, Button2 and Button4 give two
    // items. k ends one past the last item found, which is the items plus the head: four items
    // leave k at 5, nine leave it at 10.
    int k = 1;
    for (; dropMenu_ != nullptr && k <= MAX_ITEMS; ++k) {
        const auto view = dropMenu_->getChildByName(ITEM_PREFIX + std::to_string(k));
        if (view == nullptr) break;
        auto item = Button::create<ScaleButton>(view, false, true, 0.1, true);
        // The clip stands closed on frame 1 here; update switches the items on once it is open.
        item->setActive(false);
        addComponent(item);
        items_.push_back(item);
        connections_ += item->hasMouseUp->add(this, &DropEnterStateMenu::onButtonPressed);
    }
    isOpening_ = false;
    isClosing_ = false;
    buttonsLen_ = dropMenu_ != nullptr ? k : 1;
    hasPressed = std::make_unique<platform::core::Signal<int>>();
}

void DropEnterStateMenu::onOpen(Button&) {
    // A press during a run is dropped, so a run goes on until update ends it or hiding the menu
    // cuts it short.
    if (isOpening_ || isClosing_ || dropMenu_ == nullptr) return;
    orvanta::sound::SoundTypesManager::getInstance()->playSound(OPEN_SOUND);
    if (isOpened()) {
        // The items go off before the clip leaves the open frame, so none can be pressed while it
        // closes.
        setButtonActive(false);
        isClosing_ = true;
        dropMenu_->play();
    } else {
        isOpening_ = true;
        dropMenu_->gotoAndPlay(2);
    }
}

void DropEnterStateMenu::update() {
    if (dropMenu_ == nullptr) return;
    if (isOpening_ && isOpened()) {
        // The closing frames follow the open one, so without this stop the clip would play on into
        // them.
        dropMenu_->stop();
        isOpening_ = false;
        setButtonActive(true);
    }
    // The closing run ends on the last frame, and the clip goes back to frame 1 to stand closed.
    if (isClosing_ && dropMenu_->currentFrame() == dropMenu_->totalFrames()) {
        dropMenu_->gotoAndStop(1);
        isClosing_ = false;
    }
}

void DropEnterStateMenu::onButtonPressed(Button& button) {
    if (buttonsLen_ < 2 || dropMenu_ == nullptr) return;
    // The number is found by comparing the button's view with the clip's named children. With
    // buttonsLen_ at 5 the numbers 1 to 4 are tried.
    for (int k = 1; k < buttonsLen_; ++k) {
        if (button.view() == dropMenu_->getChildByName(ITEM_PREFIX + std::to_string(k))) {
            if (hasPressed) hasPressed->dispatch(k);
            return;
        }
    }
}

void DropEnterStateMenu::changeGraphic(int button, const std::shared_ptr<platform::display::MovieClip>& asset) {
    if (dropMenu_ == nullptr || asset == nullptr) return;
    const auto item = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        dropMenu_->getChildByName(ITEM_PREFIX + std::to_string(button)));
    if (item == nullptr) return;
    const auto graphic =
        std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(item->getChildByName(GRAPHIC_NAME));
    if (graphic == nullptr) return;
    // The old icon is taken out first, so repeated changes do not pile icons up. A null icon has
    // returned above and leaves the old one in place.
    graphic->removeChildren();
    graphic->addChild(asset);
}

bool DropEnterStateMenu::isOpened() const {
    if (dropMenu_ == nullptr) return false;
    const auto label = dropMenu_->currentFrameLabel();
    return label.has_value() && *label == OPEN_LABEL;
}

void DropEnterStateMenu::setButtonActive(bool value) {
    for (const auto& item : items_) item->setActive(value);
}

void DropEnterStateMenu::setBlockAllButtons(bool value) {
    if (head_ != nullptr) head_->setActive(!value);
    // Items follow only while the menu is open: unblocking a closed menu gives back the head
    // alone.
    if (isOpened()) setButtonActive(!value);
}

void DropEnterStateMenu::setVisible(bool value) {
    if (dropMenu_ == nullptr) return;
    if (value) {
        dropMenu_->setVisible(true);
        setBlockAllButtons(false);
        return;
    }
    // This has to come before the clip goes back to frame 1: the items are reached only while it
    // stands on "Open", and would otherwise stay active in a closed menu.
    setBlockAllButtons(true);
    dropMenu_->setVisible(false);
    dropMenu_->gotoAndStop(1);
    // A run cut short by hiding never reaches its last frame. A flag left up would make onOpen
    // ignore every later press.
    isOpening_ = false;
    isClosing_ = false;
}

void DropEnterStateMenu::setX(int value) {
    if (dropMenu_ != nullptr) dropMenu_->setX(value);
}

void DropEnterStateMenu::setY(int value) {
    if (dropMenu_ != nullptr) dropMenu_->setY(value);
}

int DropEnterStateMenu::width() const {
    return dropMenu_ != nullptr ? platform::core::Convert::toInt32(dropMenu_->width()) : 0;
}

void DropEnterStateMenu::dispose() {
    // The layer is given the raw pointer, so the clip leaves it before dropMenu_ is released.
    if (dropMenu_ != nullptr) ViewController::getInstance()->removeView(dropMenu_.get(), ViewController::MENU_LAYER);
    if (hasPressed) hasPressed->removeAll();
    hasPressed.reset();
    GameComponent::dispose();
    head_.reset();
    items_.clear();
    dropMenu_.reset();
}

}  // namespace orvanta::enterState
