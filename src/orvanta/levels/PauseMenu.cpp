/*
 * Builds the pause button and the Continue, Back and sound buttons, and moves their views on and
 * off the menu layer as the menu opens and closes. The pause button opens the menu and pauses the
 * level, Continue undoes both, and Back unpauses the level and asks it to exit. The flag open_
 * keeps the pause button hidden while the menu is up, while leaving_ and disposed_ make the button
 * handlers return at once. The level is held weakly, so each use locks it first and does nothing
 * if it is gone.
 */
#include "orvanta/levels/PauseMenu.h"

#include <string>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/ui/Button.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/PauseButton.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/TopPanel.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/StandInButton.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

using com::kovra::errors::throwError;
using com::kovra::ui::Button;
using com::kovra::view::ViewController;
using platform::display::DisplayObject;

namespace {

constexpr const char* PAUSE_BUTTON = "Pause_Button";
constexpr const char* MODAL_BACKGROUND = "modalBackground";
constexpr double MODAL_ALPHA = 0.7;

std::shared_ptr<DisplayObject> sharedAsset(const char* id) {
    auto asset = com::kovra::memory::AssetsCommon::getInstance().getAsset(id);
    // The null is still returned if throwError comes back, so callers check the result before
    // using it.
    if (asset == nullptr) throwError(std::string("missing shared asset ") + id);
    return asset;
}

std::shared_ptr<DisplayObject> libraryAsset(const char* id, const std::string& part) {
    return com::kovra::loader::AssetsLibrary::getInstance().getAsset(id,
                                                                     data::PieceSource::commons().playsWithout(part));
}

// Continue and Back are the paused level's only ways on: without a picture, a plain
// button of the pictures' shape takes its place.
std::shared_ptr<DisplayObject> wayOn(const char* id, const std::string& part) {
    if (auto view = libraryAsset(id, part)) return view;
    return ui::StandInButton::make(id, 600, 220);
}

ViewController& rootView() { return *ViewController::getInstance(); }

const DisplayObject* menuLayer() { return rootView().layer(ViewController::MENU_LAYER).get(); }

bool onMenuLayer(const std::shared_ptr<DisplayObject>& view) {
    // Comparing the parent with the layer tells whether the view is still there: a shared view may
    // have been moved to another parent since it was added.
    return view != nullptr && view->parent() != nullptr && view->parent() == menuLayer();
}

void addToMenuLayer(const std::shared_ptr<DisplayObject>& view) {
    if (view != nullptr) rootView().addView(view, ViewController::MENU_LAYER, false);
}

void removeFromMenuLayer(const std::shared_ptr<DisplayObject>& view) {
    if (onMenuLayer(view)) rootView().removeView(view.get(), ViewController::MENU_LAYER);
}

void playSound(const char* id) { sound::SoundTypesManager::getInstance()->playSound(id); }

}  // namespace

PauseMenu::PauseMenu(const std::shared_ptr<Level>& level) : level_(level) {
    const int deviceWidth = rootView().deviceWidth();
    const int buttonHeight = rootView().deviceHeight() / 7;
    const int gap = platform::core::Convert::toInt32(buttonHeight * 0.2);

    const auto pauseView = sharedAsset(PAUSE_BUTTON);
    if (pauseView != nullptr) {
        pauseView->setX(pauseView->width() * 0.5);
        pauseView->setY(pauseView->width() * 0.5);
        pauseView->setVisible(true);
    }

    // Each button below the one before; without a picture a button takes no room.
    double nextY = 4 * gap + TopPanel::getInstance()->height();
    // Stays 1 if there is no Continue view. Otherwise it is set before the first placement, so
    // that all three buttons shift left by the same amount: a scale of 0.5 moves each 2.5 to the
    // left of centre.
    double continueScale = 1;
    const auto placeCentred = [&](DisplayObject& view, double width) {
        view.setX(deviceWidth * 0.5 - width * 0.5 - 5 * continueScale);
        view.setY(nextY);
        nextY = view.y() + view.height() + gap;
    };

    const auto continueView = wayOn("Menu_Continue", "the picture of its pause menu's Continue button");
    if (continueView != nullptr) {
        continueView->setHeight(buttonHeight);
        // Setting the height changes the vertical scale alone; copying it to the horizontal one
        // keeps the picture's proportions.
        continueView->setScaleX(continueView->scaleY());
        continueScale = continueView->scaleX();
        placeCentred(*continueView, continueView->width());
    }
    const auto backView = wayOn("Menu_Back", "the picture of its pause menu's Back button");
    if (backView != nullptr) {
        backView->setHeight(buttonHeight);
        backView->setScaleX(backView->scaleY());
        placeCentred(*backView, backView->width());
    }

    soundIconOn_ = libraryAsset("Menu_SoundOn", "its pause menu's sound switch");
    soundIconOff_ = libraryAsset("Menu_SoundOff", "its pause menu's sound switch");
    const auto soundView = currentSoundIcon();
    if (soundView != nullptr) {
        soundView->setHeight(buttonHeight);
        const double iconScale = soundView->scaleY();
        // Both icons get the height, scale and position worked out from the one shown now, so that
        // switching the sound later swaps the picture without moving the button.
        for (const auto& icon : {soundIconOn_, soundIconOff_}) {
            if (icon == nullptr) continue;
            icon->setHeight(buttonHeight);
            icon->setScaleX(iconScale);
        }
        const double iconX = deviceWidth * 0.5 - soundView->width() * 0.5 - 5 * continueScale;
        for (const auto& icon : {soundIconOn_, soundIconOff_}) {
            if (icon == nullptr) continue;
            icon->setX(iconX);
            icon->setY(nextY);
        }
    }

    menuButton_ = Button::create<PauseButton>(pauseView, false, true);
    back_ = Button::create<Button>(backView, false, true);
    continue_ = Button::create<Button>(continueView, false, true);
    sound_ = Button::create<Button>(soundView, false, true);
    connections_ += menuButton_->hasMouseUp->add(this, &PauseMenu::onMenu);
    connections_ += back_->hasMouseUp->add(this, &PauseMenu::onBack);
    connections_ += continue_->hasMouseUp->add(this, &PauseMenu::onContinue);
    connections_ += sound_->hasMouseUp->add(this, &PauseMenu::onSound);

    hideMenu();
    hasModal_ = false;
    // Has to follow hideMenu(), which makes the pause button visible. The button then stays hidden
    // until setVisible(true).
    menuButton_->setVisible(false);
}

PauseMenu::~PauseMenu() { dispose(); }

std::shared_ptr<DisplayObject> PauseMenu::currentSoundIcon() const {
    return com::kovra::sound::SoundManager::getInstance().mute() ? soundIconOff_ : soundIconOn_;
}

void PauseMenu::onMenu(Button&) {
    if (!isInPlay()) return;
    // Taken before any call that can reach the level, and kept to the end of the handler, so that
    // the members used after such a call still exist.
    const auto keep = holdDuringCall();
    playSound("btnSettings");
    showMenu();
    TopPanel::getInstance()->appearPanel();
    RightPanel::getInstance()->appearPanel();
    pauseLevel(true);
}

void PauseMenu::onContinue(Button&) {
    if (!isInPlay()) return;
    const auto keep = holdDuringCall();
    playSound("btnPlay");
    hideMenu();
    TopPanel::getInstance()->disappearPanel();
    RightPanel::getInstance()->disappearPanel();
    pauseLevel(false);
}

// Leaving is for good: no other button of this menu answers afterwards, even a second
// finger's in the same frame.
void PauseMenu::onBack(Button&) {
    if (!isInPlay()) return;
    const auto keep = holdDuringCall();
    // Set before the sound and the level calls, so that a handler entered from inside them, or
    // later, stops at isInPlay().
    leaving_ = true;
    for (const auto& button : {menuButton_, back_, continue_, sound_}) button->setActive(false);
    playSound("btnBack");
    // The local pointer keeps the level alive through both calls. The pause is lifted before the
    // exit is asked for; with the level gone, neither call is made.
    if (const auto level = this->level()) {
        level->setPause(false);
        level->levelExit(Level::EXIT_MENU);
    }
}

void PauseMenu::onSound(Button&) {
    if (!isInPlay()) return;
    // The old icon has to leave the layer before setView() replaces it, since afterwards
    // sound_->view() no longer leads to it.
    removeFromMenuLayer(sound_->view());
    auto& sounds = com::kovra::sound::SoundManager::getInstance();
    sounds.mute(!sounds.mute());
    // Read after the switch, so it gives the icon of the new state: from sound on, mute becomes
    // true and soundIconOff_ is chosen.
    const auto icon = currentSoundIcon();
    sound_->setView(icon);
    if (icon != nullptr) icon->setVisible(sound_->visible());
    addToMenuLayer(icon);
}

// Hiding works whether the menu is open or closed: an open one is first taken down with its
// background, then the pause button is hidden too. Showing matters only while the menu is closed.
// After dispose() the call does nothing.
void PauseMenu::setVisible(bool value) {
    if (disposed_) return;
    // A menu left open when the place completes goes with its button; the level stays
    // as it is.
    if (!value && open_) {
        hideButtonMenu();
        for (const auto& button : {back_, continue_, sound_}) button->setVisible(false);
        open_ = false;
    }
    // While open the menu stands in for the button, which would open it a second time.
    if (value && open_) return;
    menuButton_->setVisible(value);
}

void PauseMenu::showMenu() {
    hideEnterMenuButton();
    addToMenuLayer(back_->view());
    addToMenuLayer(continue_->view());
    addToMenuLayer(sound_->view());
    menuButton_->setVisible(false);
    back_->setVisible(true);
    continue_->setVisible(true);
    sound_->setVisible(true);
    // Comes after the buttons are added: the background goes in at index 0 and so lies behind
    // them.
    modalMode();
    open_ = true;
}

// Used by the constructor to set the closed state and by Continue to return to it. It neither
// unpauses the level nor moves the side panels; onContinue() does that.
void PauseMenu::hideMenu() {
    addToMenuLayer(menuButton_->view());
    hideButtonMenu();
    menuButton_->setVisible(true);
    back_->setVisible(false);
    continue_->setVisible(false);
    sound_->setVisible(false);
    open_ = false;
}

void PauseMenu::modalMode() {
    const auto modal = sharedAsset(MODAL_BACKGROUND);
    if (modal == nullptr) return;
    modal->setAlpha(MODAL_ALPHA);
    modal->setCacheAsBitmap(true);
    // Records that this menu put the background up, so that hideButtonMenu() leaves it alone when
    // the menu never showed it.
    hasModal_ = true;
    rootView().addViewAt(modal, ViewController::MENU_LAYER, 0);
}

void PauseMenu::hideButtonMenu() {
    // The background is shared: once another screen (the completion panel) has taken it,
    // it is that screen's to restore.
    if (hasModal_) {
        const auto modal = com::kovra::memory::AssetsCommon::getInstance().getAsset(MODAL_BACKGROUND);
        if (onMenuLayer(modal)) {
            modal->setCacheAsBitmap(false);
            modal->setAlpha(1);
            rootView().removeView(modal.get(), ViewController::MENU_LAYER);
        }
        // Cleared even when another screen holds the background, so a later call cannot touch it
        // on this menu's behalf.
        hasModal_ = false;
    }
    for (const auto& button : {back_, continue_, sound_}) {
        if (button != nullptr) removeFromMenuLayer(button->view());
    }
}

void PauseMenu::hideEnterMenuButton() {
    if (menuButton_ != nullptr) removeFromMenuLayer(menuButton_->view());
}

void PauseMenu::dispose() {
    if (disposed_) return;
    // Set before the teardown, so that a second call, such as the destructor's after an explicit
    // dispose(), returns at once.
    disposed_ = true;
    level_.reset();
    // The views come off the layer before the buttons are disposed, because the removal finds them
    // through each button's view().
    hideButtonMenu();
    hideEnterMenuButton();
    for (const auto& button : {menuButton_, back_, continue_, sound_}) {
        if (button != nullptr) button->dispose();
    }
    open_ = false;
}

bool PauseMenu::isOpen() const { return open_; }

bool PauseMenu::isInPlay() const { return !disposed_ && !leaving_; }

std::shared_ptr<Level> PauseMenu::level() const { return level_.lock(); }

void PauseMenu::pauseLevel(bool value) const {
    // The locked pointer keeps the level alive for the length of the call; a level already gone is
    // skipped.
    if (const auto level = this->level()) level->setPause(value);
}

// The level may dispose this menu and drop it from inside a call into it.
std::shared_ptr<const PauseMenu> PauseMenu::holdDuringCall() const { return weak_from_this().lock(); }

}  // namespace orvanta::levels
