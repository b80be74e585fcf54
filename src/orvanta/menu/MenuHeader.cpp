/*
 * Fits the header picture to the top of the screen, wires its two buttons to the menu, and slides
 * it out of and back into view. The picture and each button may be absent, so later steps check
 * for them. hide() and show() only start a tween; update() has to be called for it to advance, and
 * onMoveCompleted() stops that work. Both button handlers go through menuState_, which dispose()
 * clears.
 */
#include "orvanta/menu/MenuHeader.h"

#include <string>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/utils/TweenTypes.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/PiecesButton.h"
#include "platform/core/Convert.h"
#include "platform/display/MovieClip.h"

namespace orvanta::menu {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::view::ViewController;
using orvanta::levels::AppCommunicationHelper;

MenuHeader::MenuHeader(MenuState& menuState) : menuState_(&menuState) {
    auto& assets = AssetsLibrary::getInstance();
    // The header leads to the title and the extras; without it the menu still plays every
    // entry.
    view_ = assets.getAsset("Menu_Header", MenuState::pieces().playsWithout("its menu's header"));
    if (view_ == nullptr) return;
    const auto destination = view_->getChildByName("DestinationContainer");
    if (auto title = assets.getAsset("DestinationTxt_" + AppCommunicationHelper::language,
                                     MenuState::pieces().playsWithout("its menu's title"));
        title != nullptr && destination != nullptr && destination->asContainer() != nullptr) {
        destination->asContainer()->addChild(title);
    }

    const auto& root = ViewController::getInstance();
    const int h10 = root->deviceHeight() / 10;
    const int w100 = root->deviceWidth() / 100;
    view_->setHeight(h10 * 2.3);
    view_->setScaleX(view_->scaleY());
    // A picture narrower than the screen is widened to fill it, and its height grows in proportion
    // beyond the 2.3 tenths set above.
    if (root->deviceWidth() > view_->width()) {
        view_->setWidth(root->deviceWidth());
        view_->setScaleY(view_->scaleX());
    }
    // Children are placed in the picture's own units, so stage distances are divided by k; a zero
    // scale is replaced by 1 to keep the division valid.
    const double k = view_->scaleX() != 0 ? view_->scaleX() : 1.0;
    // What sticks out on each side once the picture is centred: a width of 1200 on a screen of
    // 1000 gives 100, and the picture starts at -100.
    const int off = platform::core::Convert::toInt32((view_->width() - root->deviceWidth()) * 0.5);
    view_->setX(-off);

    const auto backView = view_->getChildByName("Button_Back");
    const auto piecesView = view_->getChildByName("Button_Pieces");
    // Both buttons are placed from the visible edges, not the picture's. With off = 100, k = 2 and
    // w100 = 10, the left edge is at 50 and the back button's x is 70 plus half its width; the
    // other button's is 600 - 50 - 20 = 530 minus half its width.
    if (backView != nullptr) backView->setX(2 * w100 + off / k + backView->width() * 0.5);
    if (piecesView != nullptr) {
        piecesView->setX(view_->width() / k - off / k - 2 * w100 - piecesView->width() * 0.5);
    }
    if (backView != nullptr) {
        back_ = Button::create<ScaleButton>(backView, false, true, 0.1, true);
        addComponent(back_);
        connections_ += back_->hasMouseUp->add(this, &MenuHeader::onBack);
    }
    if (piecesView != nullptr) {
        pieces_ = Button::create<ui::PiecesButton>(piecesView, false, true, 0.1, true);
        addComponent(pieces_);
        connections_ += pieces_->hasMouseUp->add(this, &MenuHeader::onPrizesStorage);
    }
    root->addView(view_, ViewController::MENU_LAYER, false);
    view_->setY(0);
}

void MenuHeader::hide() {
    if (view_ == nullptr) return;
    // The target lies 10 units beyond the picture's own height, so a header 230 high ends at -240,
    // wholly above the screen.
    tween_.addTween(view_, HIDE_FRAMES, "y", -10 - view_->height(), [this] { onMoveCompleted(); });
    hasTween_ = true;
}

void MenuHeader::show() {
    if (view_ == nullptr) return;
    tween_.addTween(
        view_, SHOW_FRAMES, "y", 0, [this] { onMoveCompleted(); }, com::kovra::utils::TweenTypes::easeOutQuart);
    hasTween_ = true;
}

void MenuHeader::update() {
    if (hasTween_) tween_.update();
}

void MenuHeader::onMoveCompleted() { hasTween_ = false; }

void MenuHeader::onBack(Button&) {
    if (menuState_ == nullptr) return;
    // Set before back() is called, so the menu already sees it while handling the call.
    menuState_->menuButtonPressed = true;
    sound::SoundTypesManager::getInstance()->playSound("btnBack");
    menuState_->back();
}

void MenuHeader::onPrizesStorage(Button&) {
    if (menuState_ == nullptr) return;
    menuState_->menuButtonPressed = true;
    sound::SoundTypesManager::getInstance()->playSound("btnPlay");
    menuState_->finish(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::PRIZE_STATE);
}

void MenuHeader::dispose() {
    if (view_ != nullptr) {
        if (const auto destination = view_->getChildByName("DestinationContainer");
            destination != nullptr && destination->asContainer() != nullptr) {
            // The title was added by the constructor and is taken out of the picture before the
            // picture leaves the screen.
            destination->asContainer()->removeChildren();
        }
        ViewController::getInstance()->removeView(view_.get(), ViewController::MENU_LAYER);
    }
    tween_.dispose();
    hasTween_ = false;
    menuState_ = nullptr;
    GameComponent::dispose();
    back_ = nullptr;
    pieces_ = nullptr;
    view_ = nullptr;
}

}  // namespace orvanta::menu
