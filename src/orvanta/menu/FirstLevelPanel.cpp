/*
 * Builds a sliding popup and takes it through a single closing. The constructor assembles the art
 * and hides Play, onPanelMoved() starts the animation, and update() reveals Play once the last
 * frame is reached. Either a press or update() itself then closes the panel and dispatches
 * onAction. Both paths set closed_ before dispatching, which keeps the signal to one dispatch.
 */
#include "orvanta/menu/FirstLevelPanel.h"

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/PieceMisses.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/utils/MCUtils.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::menu {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::utils::MCUtils;
using com::kovra::view::ViewController;
using levels::AppCommunicationHelper;

FirstLevelPanel::FirstLevelPanel() {
    auto& assets = AssetsLibrary::getInstance();
    // Without it, or its Play button, the panel closes itself at once (see update).
    const auto need = data::PieceSource("the game", "the menu's popup library",
                                        data::MainData::assetsPath() + MenuState::INITIAL_POPUP_FILE)
                          .playsWithout("the menu's first-level panel");
    panel_ = assets.getAsset("Panel_FirstLevel", need);
    // play_ stays null on this path, which is what update() checks to close the panel.
    if (panel_ == nullptr) return;
    container_->addChild(panel_);
    if (const auto titles = panel_->getChildByName("TitleContainer"); titles != nullptr && titles->asContainer()) {
        if (auto title =
                assets.getAsset("InitialTxt_" + AppCommunicationHelper::language,
                                MenuState::pieces().playsWithout("the text of the menu's first-level panel"))) {
            titles->asContainer()->addChild(title);
        }
    }
    const auto& root = ViewController::getInstance();
    // Whole hundredths, rounded down: a height of 1136 gives 11, so the panel is 825 high on an
    // iPhone and 715 elsewhere.
    const int h100 = root->deviceHeight() / 100;
    panel_->setHeight(h100 * (AppCommunicationHelper::isIphone ? 75 : 65));
    // Copies the vertical scale that the height produced, so the art keeps its proportions.
    panel_->setScaleX(panel_->scaleY());
    positionPanel();
    panel_->setX(root->deviceWidth() * 0.5);
    if (const auto view = panel_->getChildByName("Btn_Play")) {
        play_ = Button::create<ScaleButton>(view, false, true, 0.1, true);
        connections_ += play_->hasMouseUp->add(this, &FirstLevelPanel::onStartMovement);
        // Hidden until update() finds the animation finished or absent.
        play_->setVisible(false);
    } else {
        com::kovra::loader::PieceMisses::tell("clip", "Panel_FirstLevel/Btn_Play", need);
    }
    // Null when the child is missing or is not a movie clip; update() then shows Play without
    // waiting.
    animation_ = std::dynamic_pointer_cast<platform::display::MovieClip>(panel_->getChildByName("Animation"));
    MCUtils::recursiveGotoAndStop(animation_, 1);
    setModalMode(true);
    appear();
    root->addView(container_, ViewController::UI_LAYER, true);
}

void FirstLevelPanel::positionPanel() {
    // A quarter of the way down the screen: a height of 800 gives 200.
    finalY_ = ViewController::getInstance()->deviceHeight() / 100 * 25;
    if (panel_ != nullptr) panel_->setY(finalY_);
}

void FirstLevelPanel::onPanelMoved() {
    VerticalSlidePanel::onPanelMoved();
    // The constructor stopped the clip at frame 1, so the explanation does not run before this
    // point.
    MCUtils::recursivePlay(animation_);
}

void FirstLevelPanel::update() {
    VerticalSlidePanel::update();
    // Without this check the finished animation would make Play visible again after the press had
    // hidden it.
    if (closed_) return;
    if (play_ == nullptr) {
        // Without its art the panel could never be closed and the menu would wait behind
        // it for ever: it goes on as if it had been.
        closed_ = true;
        // Holds a reference through the dispatch, since a listener may release the last other
        // owner of the panel.
        const auto self = weak_from_this().lock();
        onAction.dispatch();
        return;
    }
    // Without its explanation there is nothing to wait for.
    if (animation_ == nullptr || animation_->currentFrame() == animation_->totalFrames()) play_->setVisible(true);
}

void FirstLevelPanel::onStartMovement(Button&) {
    // The button goes with the panel: a second press cannot close it again.
    if (closed_) return;
    // Set ahead of the sound and the dispatch, so a press arriving during either returns at the
    // check above.
    closed_ = true;
    if (play_ != nullptr) play_->setVisible(false);
    sound::SoundTypesManager::getInstance()->playSound("btnPlay");
    // The panel leaves modal mode and the UI layer before listeners run, so they can open another
    // view at once.
    hide();
    // Keeps the panel alive until the dispatch has returned, even if a listener lets go of it.
    const auto self = weak_from_this().lock();
    onAction.dispatch();
}

void FirstLevelPanel::hide() {
    setModalMode(false);
    if (container_ != nullptr) ViewController::getInstance()->removeView(container_.get(), ViewController::UI_LAYER);
}

void FirstLevelPanel::dispose() {
    if (panel_ != nullptr) {
        if (const auto titles = panel_->getChildByName("TitleContainer"); titles != nullptr && titles->asContainer()) {
            titles->asContainer()->removeChildren();
        }
    }
    // Needed besides hide(), because closing from update() does not call it and a panel may be
    // disposed before any press.
    if (container_ != nullptr) ViewController::getInstance()->removeView(container_.get(), ViewController::UI_LAYER);
    if (play_ != nullptr) play_->dispose();
    play_ = nullptr;
    animation_ = nullptr;
    onAction.removeAll();
    // panel_ and container_ are inherited, so the base class is disposed after their last use
    // here.
    VerticalSlidePanel::dispose();
}

}  // namespace orvanta::menu
