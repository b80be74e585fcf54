/*
 * Builds the restart dialog from the title's library and carries out the player's choice. The
 * panel and its buttons are made once, with the buttons inactive, and setVisible then moves the
 * panel on and off the menu layer. Accept resets the progress and saves it, Cancel changes
 * nothing, and both dispatch hasToHide and leave the hiding to the owner. Missing pieces leave
 * null members, which setVisible and dispose check.
 */
#include "orvanta/enterState/RestartPopup.h"

#include <string>
#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/utils/SharedObjectData.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/display/MovieClip.h"

namespace orvanta::enterState {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::view::ViewController;

RestartPopup::RestartPopup() : RestartPopup(menu::GameStatus::getInstance()) {}

// The status must not be null, as onClearData uses it unchecked. Without the panel the constructor
// stops here with no buttons, and setVisible then only records its value.
RestartPopup::RestartPopup(std::shared_ptr<menu::GameStatus> status) : status_(std::move(status)) {
    auto& assets = AssetsLibrary::getInstance();
    restartPopup_ = assets.getAsset("Restart_Popup", EnterState::pieces().playsWithout("its restart dialog"));
    if (restartPopup_ == nullptr) return;
    const auto& view = ViewController::getInstance();
    // Sized once, from what the root view shows now.
    restartPopup_->setHeight(view->height() * 0.5);
    // Taking the x scale from the y scale keeps the panel's proportions, and must come before the
    // centring below, which reads the final width.
    restartPopup_->setScaleX(restartPopup_->scaleY());
    const auto container = restartPopup_->getChildByName("container");
    // Without its words the dialog still clears or keeps the progress by its buttons.
    const auto text = assets.getAsset("RestartTxt_" + levels::AppCommunicationHelper::language,
                                      EnterState::pieces().playsWithout("its restart dialog's text"));
    if (container && container->asContainer() && text) container->asContainer()->addChild(text);
    // Centred on the device: a panel 300 wide on a device 1000 wide lands at 500 - 150 = 350.
    restartPopup_->setX(view->deviceWidth() * 0.5 - restartPopup_->width() * 0.5);
    restartPopup_->setY(view->deviceHeight() * 0.5 - restartPopup_->height() * 0.5);

    if (const auto target = restartPopup_->getChildByName("Accept")) {
        accept_ = Button::create<ScaleButton>(target, false, true, 0.2, true);
        connections_ += accept_->hasMouseUp->add(this, &RestartPopup::onClearData);
        // Stays inactive until setVisible(true), so the progress cannot be cleared from a hidden
        // dialog.
        accept_->setActive(false);
        addComponent(accept_);
    }
    if (const auto target = restartPopup_->getChildByName("Cancel")) {
        cancel_ = Button::create<ScaleButton>(target, false, true, 0.2, true);
        connections_ += cancel_->hasMouseUp->add(this, &RestartPopup::onCancel);
        addComponent(cancel_);
        cancel_->setActive(false);
    }
}

// The buttons follow the value even if the panel is already in that state. The layer is checked
// before removal, so hiding a dialog that was never shown does nothing to the view.
void RestartPopup::setVisible(bool value) {
    isVisible_ = value;
    if (cancel_) cancel_->setActive(value);
    if (accept_) accept_->setActive(value);
    if (restartPopup_ == nullptr) return;
    const auto& view = ViewController::getInstance();
    if (value) {
        view->addView(restartPopup_, ViewController::MENU_LAYER);
    } else if (view->containsView(restartPopup_.get(), ViewController::MENU_LAYER)) {
        view->removeView(restartPopup_.get(), ViewController::MENU_LAYER);
    }
}

void RestartPopup::onClearData(Button& /*button*/) {
    status_->resetLevels();
    status_->resetExtras();
    status_->resetPlayedFirstLevel();
    status_->resetCompletedGame();
    // Saved after all four resets, so the stored data holds the complete cleared state before the
    // owner is told to hide the dialog.
    com::kovra::utils::SharedObjectData::saveGameData();
    if (hasToHide) hasToHide->dispatch();
}

void RestartPopup::onCancel(Button& /*button*/) {
    if (hasToHide) hasToHide->dispatch();
}

// Takes the text out of the panel while the panel is still held. hasToHide is null afterwards,
// which the button handlers test before dispatching.
void RestartPopup::dispose() {
    if (restartPopup_) {
        if (const auto container = restartPopup_->getChildByName("container")) {
            if (auto* holder = container->asContainer()) holder->removeChildren();
        }
    }
    GameComponent::dispose();
    if (hasToHide) hasToHide->removeAll();
    hasToHide.reset();
    restartPopup_.reset();
    cancel_.reset();
    accept_.reset();
}

}  // namespace orvanta::enterState
