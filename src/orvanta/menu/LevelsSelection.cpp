/*
 * Builds the strip of entries inside one container and then moves that container as a whole.
 * Construction has a fixed order: the entries are made first, the container is scaled from their
 * height, and that scale gives the limits motion_ works within. The touch handlers record the
 * finger and its latest position and leave the movement to update(). After a completion the strip
 * is first drawn one step behind the saved progress; the opened entry's hasOpened signal then
 * sends the ship on and fills the line.
 */
#include "orvanta/menu/LevelsSelection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "com/kovra/input/MouseInput.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/FirstLevelPanel.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/Lines.h"
#include "orvanta/menu/MenuButton.h"
#include "orvanta/menu/MenuHeader.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/menu/Ship.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace orvanta::menu {

using com::kovra::input::MouseInput;
using com::kovra::view::ViewController;
using platform::core::Convert;
using platform::display::TouchEvent;

LevelsSelection::LevelsSelection(MenuState& state) : menuState_(&state) {
    auto& router = MouseInput::getInstance();
    router.subscribeDown(this, &LevelsSelection::onDown);
    router.subscribeUp(this, &LevelsSelection::onUp);
    ship_ = std::make_shared<Ship>();
    ship_->hasArrived.add([] {});
    lines_ = std::make_shared<Lines>();
    menuContainer_ = std::make_shared<platform::display::Sprite>();
    const auto& root = ViewController::getInstance();
    root->addView(menuContainer_, ViewController::UI_LAYER, false);
    buttonsContainer_ = std::make_shared<platform::display::Sprite>();
    menuContainer_->addChild(lines_);
    // The entries must exist before the height is read below: an empty container is not scaled,
    // and scale_ stays 1.
    createButtonsOfMenu();
    menuContainer_->addChild(buttonsContainer_);
    menuContainer_->addChild(ship_);

    const int h10 = root->deviceHeight() / 10;
    // An empty strip has no height to scale; it keeps its own size.
    if (menuContainer_->height() > 0) {
        // Only the height is chosen; copying the resulting scale to x keeps the proportions. A
        // device height of 768 gives h10 = 76, so the strip becomes 456 high, or 395.2 on an iPad.
        menuContainer_->setHeight(h10 * (levels::AppCommunicationHelper::isIpad ? 5.2 : 6.0));
        menuContainer_->setScaleX(menuContainer_->scaleY());
        scale_ = menuContainer_->scaleY();
    }
    // The limits are the container's x with the first entry in the middle and with the last one
    // there. For a width of 1000, scale 0.5 and 5 entries they come from 500 and 4 * -371.2 * 0.5
    // + 500 = -242.4.
    const int limitLeft = Convert::toInt32(root->deviceWidth() * 0.5);
    // A strip of one entry, or none, cannot move: both limits are its middle.
    const int limitRight = Convert::toInt32(std::max(entries_ - 1, 0) * -SPACING * scale_ + limitLeft);
    motion_ = StripMotion(limitLeft, limitRight);
    // Reads scale_ and motion_, so both have to be set by now.
    setMenuXByIdx(GameStatus::getInstance()->lastLevelSelected);
    menuContainer_->setY(h10 * 5);
}

// The router and the stage hold plain pointers to this strip's handlers.
LevelsSelection::~LevelsSelection() {
    auto& router = MouseInput::getInstance();
    router.unsubscribeDown(this, &LevelsSelection::onDown);
    router.unsubscribeUp(this, &LevelsSelection::onUp);
    stopFollowingTouch();
}

// With 5 entries, a count of 2 gives 2 and a count of 5 gives 4, the last position; with 40
// entries, a count of 40 gives 37.
int LevelsSelection::shipPosition(int count, int n) {
    if (n <= 0) return 0;
    count = std::max(count, 0);
    if (count < n) return count;
    return n > LAST_SHIP_POSITION ? LAST_SHIP_POSITION : n - 1;
}

void LevelsSelection::createButtonsOfMenu() {
    const auto& status = GameStatus::getInstance();
    const auto& menuData = data::MainData::menuData;
    const int n = menuData != nullptr ? static_cast<int>(menuData->buttons.size()) : 0;
    entries_ = n;
    int count = status->currentShipIdx();
    // The flag is used up here, even when there are no entries, so the unlock is not played again
    // by the next strip.
    const bool changing = status->isChangingLevel;
    status->isChangingLevel = false;
    if (n == 0) return;
    // Steps back to the state before the completion. If currentShipIdx() is 3, count becomes 2:
    // the ship starts on 2, the lines up to 2 are lit, and entry 3 is the one told to open.
    if (changing) --count;
    const int marker = shipPosition(count, n);
    bool showFirstLevelPanel = false;
    bool down = true;
    for (int p = 0; p < n; ++p) {
        const auto& entry = menuData->buttons[static_cast<std::size_t>(p)];
        if (p > 0) lines_->add(entry->name, down, p, count);
        const auto button = addButton(entry, down, p == n - 1, changing);
        if (p == marker) {
            ship_->setDown(down);
            ship_->setPosition(p);
        }
        if (changing && p == count + 1) {
            if (count == 0) {
                showFirstLevelPanel = true;
            } else {
                button->isOpening();
            }
        }
        down = !down;
    }
    // Waits for the loop to end because the popup switches off the entries in buttons_, which must
    // all be there.
    if (showFirstLevelPanel) createPopupFirstLevel();
}

std::shared_ptr<MenuButton> LevelsSelection::addButton(
    const std::shared_ptr<const data::menu::MenuButtonData>& buttonData, bool down, bool isLast, bool isChangingLevel) {
    auto button = com::kovra::ui::Button::create<MenuButton>(
        buttonData, down, isLast, isChangingLevel,
        // A finger other than the dragging one neither presses an entry nor taps it.
        [this](int touchId) { return !isDragging_ || touchId == touchID_; });
    connections_ += button->hasMouseUp->add(this, &LevelsSelection::onButtonClicked);
    connections_ += button->hasOpened->add(this, &LevelsSelection::onOpenedLevel);
    addComponent(button);
    if (button->view() != nullptr) buttonsContainer_->addChild(button->view());
    buttons_.push_back(button);
    return button;
}

// The cast holds because addButton() connects this handler to MenuButton objects only.
void LevelsSelection::onButtonClicked(com::kovra::ui::Button& button) {
    if (menuState_ != nullptr) menuState_->onButtonClicked(static_cast<MenuButton&>(button));
}

void LevelsSelection::setMenuXByIdx(int value) {
    double x = ViewController::getInstance()->deviceWidth() * 0.5 - value * SPACING * scale_;
    // A value past the end lands 5 units inside the right limit rather than on it: with a limit of
    // -242, an x of -428 becomes -237.
    if (x < motion_.limitRight()) x = motion_.limitRight() + 5;
    menuContainer_->setX(motion_.clamp(x));
}

void LevelsSelection::update() {
    if (!active_) return;
    lines_->update();
    ship_->update();
    const int x = Convert::toPosition(menuContainer_->x());
    if (isDragging_) {
        // The speed is the finger's travel since the previous update, however many move events
        // came between: from 300 to 320 it is 20. Coasting later starts from this same field.
        speedMedia_ = touchMoveX_ - posX_;
        posX_ = touchMoveX_;
        menuContainer_->setX(motion_.dragTo(x, speedMedia_));
    } else if (isSlowing_) {
        const auto step = motion_.coast(x, speedMedia_);
        isSlowing_ = step.goesOn;
        menuContainer_->setX(step.x);
    }
}

void LevelsSelection::onDown(const com::kovra::input::Touch& touch) {
    // Taken while the strip is off too: it moves nothing until the strip runs again, which
    // ends the drag.
    if (isDragging_) return;
    isDragging_ = true;
    isSlowing_ = false;
    touchID_ = touch.id;
    // Both positions start equal, so the first update of a drag does not jump to the finger.
    posX_ = touchMoveX_ = Convert::toPosition(touch.onStage.x);
    if (auto* stage = ViewController::getInstance()->stage()) {
        stage->addEventListener(TouchEvent::TOUCH_MOVE, this, &LevelsSelection::onTouchMove);
    }
}

void LevelsSelection::onTouchMove(TouchEvent& evt) {
    if (evt.touchPointID() == touchID_) touchMoveX_ = Convert::toPosition(evt.stageX());
}

void LevelsSelection::onUp(const com::kovra::input::Touch& touch) {
    // Lifting another finger must not end the drag.
    if (!isDragging_ || touch.id != touchID_) return;
    stopFollowingTouch();
    isDragging_ = false;
    isSlowing_ = true;
}

void LevelsSelection::stopFollowingTouch() {
    if (auto* stage = ViewController::getInstance()->stage()) {
        stage->removeEventListener(TouchEvent::TOUCH_MOVE, this, &LevelsSelection::onTouchMove);
    }
}

// Ends a drag in progress without starting a coast. A coast already under way is only paused,
// since isSlowing_ is kept and update() returns early while inactive.
void LevelsSelection::setButtonsActivate(bool mode) {
    active_ = mode;
    if (isDragging_) stopFollowingTouch();
    isDragging_ = false;
    // The last nested component is left as it is: the first-level panel when there is
    // one, else the last entry, which the menu ignores while its popup is open.
    const std::size_t switched =
        firstLevelPanel_ != nullptr || buttons_.empty() ? buttons_.size() : buttons_.size() - 1;
    for (std::size_t i = 0; i < switched; ++i) buttons_[i]->setActive(mode);
}

void LevelsSelection::onOpenedLevel() {
    sound::SoundTypesManager::getInstance()->playSound("shipMove");
    // By now the saved index is the newly opened entry; it is capped at the last position, as it
    // can equal the number of entries once all are completed.
    const int destination = std::min(GameStatus::getInstance()->currentShipIdx(), std::max(entries_ - 1, 0));
    ship_->travelTo(destination);
    lines_->animateLine(ship_->position());
}

void LevelsSelection::createPopupFirstLevel() {
    if (menuState_ != nullptr && menuState_->header != nullptr) menuState_->header->hide();
    // Runs before firstLevelPanel_ is set, so the last entry is left out here. When
    // onOpenFirstLevel() switches the entries back on, the panel exists and every entry is
    // included.
    setButtonsActivate(false);
    firstLevelPanel_ = std::make_shared<FirstLevelPanel>();
    connections_ += firstLevelPanel_->onAction.add(this, &LevelsSelection::onOpenFirstLevel);
    addComponent(firstLevelPanel_);
}

void LevelsSelection::onOpenFirstLevel() {
    if (menuState_ != nullptr && menuState_->header != nullptr) menuState_->header->show();
    setButtonsActivate(true);
    // Entry 1 is the one whose opening createButtonsOfMenu() held back for the panel; with a
    // single entry there is nothing to open.
    if (buttons_.size() > 1) buttons_[1]->isOpening();
}

void LevelsSelection::dispose() {
    // Cleared first, so a click or panel action arriving during the teardown no longer reaches the
    // menu.
    menuState_ = nullptr;
    auto& router = MouseInput::getInstance();
    router.unsubscribeDown(this, &LevelsSelection::onDown);
    router.unsubscribeUp(this, &LevelsSelection::onUp);
    stopFollowingTouch();
    isDragging_ = false;
    if (lines_ != nullptr) lines_->dispose();
    if (ship_ != nullptr) ship_->dispose();
    if (menuContainer_ != nullptr) {
        ViewController::getInstance()->removeView(menuContainer_.get(), ViewController::UI_LAYER);
    }
    if (buttonsContainer_ != nullptr) buttonsContainer_->removeChildren();
    GameComponent::dispose();
    buttons_.clear();
    firstLevelPanel_ = nullptr;
}

}  // namespace orvanta::menu
