/*
 * Builds a modal panel from library clips, shows it once and passes on one choice. The constructor
 * gathers the parts, which may be missing, and wires the buttons; show brings the panel up; a
 * button press runs its handler into choose, which sends the action through onAction. The flags
 * isShown_, hasChosen_ and disposed_ keep these steps from repeating or running out of order. The
 * modal background is shared with the waiting clock, so setModalMode has to hand it back as well
 * as take it.
 */
#include "orvanta/levels/CompleteLevelPanel.h"

#include <string>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/PieceMisses.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/ui/Button.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/LevelRobotButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

using com::kovra::errors::throwError;
using com::kovra::ui::Button;
using com::kovra::view::ViewController;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

namespace {

constexpr const char* PANEL = "Panel_Complete";
constexpr const char* PICTURE = "Popup_CompletedAnimation";
constexpr const char* TITLE_PREFIX = "Completed_";
constexpr const char* MODAL_BACKGROUND = "modalBackground";
constexpr double MODAL_ALPHA = 0.7;

// A named part of the panel clip; a panel drawn without it is reported.
std::shared_ptr<DisplayObject> partOf(const std::shared_ptr<platform::display::MovieClip>& panel,
                                      const std::string& name) {
    // A panel that did not load gives null here without a report for each part it would have held.
    if (panel == nullptr) return nullptr;
    auto part = panel->getChildByName(name);
    if (part == nullptr) throwError(std::string("missing ") + name + " in " + PANEL);
    return part;
}

DisplayObjectContainer* containerOf(const std::shared_ptr<platform::display::MovieClip>& panel,
                                    const std::string& name) {
    const auto part = partOf(panel, name);
    if (part == nullptr) return nullptr;
    if (part->asContainer() == nullptr) throwError(std::string("not a container: ") + name + " in " + PANEL);
    return part->asContainer();
}

std::shared_ptr<DisplayObject> modalBackground() {
    auto modal = com::kovra::memory::AssetsCommon::getInstance().getAsset(MODAL_BACKGROUND);
    if (modal == nullptr) throwError(std::string("missing shared asset ") + MODAL_BACKGROUND);
    return modal;
}

}  // namespace

CompleteLevelPanel::CompleteLevelPanel() {
    const auto library = data::PieceSource::commons();
    // Without it the level leads on by itself (see leadsOn).
    const auto panelNeed = library.playsWithout("its completion panel");
    panel_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(PANEL, panelNeed);
    if (panel_ != nullptr) addChild(panel_);

    if (const auto part = com::kovra::bitmap::BitmapLibrary::getInstance().getPart(
            PICTURE, data::PieceSource::commonParts().playsWithout("the picture of its completion panel"))) {
        completedShot_ = part->designBitmap();
        if (auto* container = containerOf(panel_, "container")) container->addChild(completedShot_);
    } else {
        throwError(std::string("missing part ") + PICTURE);
    }

    // With the language "en" the clip asked for is Completed_en.
    const std::string titleName = TITLE_PREFIX + AppCommunicationHelper::language;
    if (auto title = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
            titleName, library.playsWithout("the title of its completion panel"))) {
        if (auto* container = containerOf(panel_, "containerCompleted")) container->addChild(title);
    }

    const auto& view = ViewController::getInstance();
    if (panel_ != nullptr) {
        // Sizes go in whole hundredths of the height: at 768 the unit is 7, so the panel is 595
        // high with its top at 105 and ends at 700, a little above the screen's edge.
        const int unit = view->deviceHeight() / 100;
        panel_->setHeight(85 * unit);
        // Copying the vertical scale keeps the clip's proportions. It must come before the
        // centring, which reads the width this scale produces.
        panel_->setScaleX(panel_->scaleY());
        panel_->setY(15 * unit);
        panel_->setX(view->deviceWidth() * 0.5 - panel_->width() * 0.5);
    }

    // Play decides leadsOn, so its absence is told with the same need as the loss of the whole
    // panel. When the clip itself is missing, this second notice is skipped.
    if (auto playView = partOf(panel_, "Btn_Play")) {
        play_ = Button::create<Button>(playView, false, true, true);
        connections_ += play_->hasMouseDown->add(this, &CompleteLevelPanel::onContinue);
    } else if (panel_ != nullptr) {
        com::kovra::loader::PieceMisses::tell("clip", std::string(PANEL) + "/Btn_Play", panelNeed);
    }
    // The extras button is optional: without it the panel still leads on through Play.
    if (auto robotView = partOf(panel_, "Btn_Robot")) {
        robot_ = Button::create<ui::LevelRobotButton>(robotView, false, true, true);
        connections_ += robot_->hasMouseDown->add(this, &CompleteLevelPanel::onRobotPrizes);
    }
}

CompleteLevelPanel::~CompleteLevelPanel() {
    // The buttons call back into this panel: they must not outlive it listening.
    if (play_) play_->dispose();
    if (robot_) robot_->dispose();
}

void CompleteLevelPanel::show() {
    if (isShown_ || disposed_) return;
    isShown_ = true;
    setModalMode(true);
    ViewController::getInstance()->addView(shared_from_this(), ViewController::MENU_LAYER, true);
    sound::SoundTypesManager::getInstance()->playSound("levelCompleted");
}

void CompleteLevelPanel::onRobotPrizes(Button&) { choose(EXTRAS, "btnSettings"); }

void CompleteLevelPanel::onContinue(Button&) { choose(CONTINUE, "btnPlay"); }

// The level leaves as soon as it hears a choice; a second finger, or a tap before the
// panel is up, must not make it leave again.
void CompleteLevelPanel::choose(int action, const char* sound) {
    if (hasChosen_ || !isShown_ || disposed_) return;
    // Set before the sound and the dispatch, so that a call coming back in from a listener stops
    // at the check above.
    hasChosen_ = true;
    if (play_) play_->setActive(false);
    if (robot_) robot_->setActive(false);
    // The listener may dispose the panel and drop the level's reference to it.
    const auto self = weak_from_this().lock();
    sound::SoundTypesManager::getInstance()->playSound(sound);
    onAction.dispatch(action);
}

void CompleteLevelPanel::setModalMode(bool value) {
    const auto modal = modalBackground();
    if (modal == nullptr) return;
    if (value) {
        modal->setAlpha(MODAL_ALPHA);
        modal->setCacheAsBitmap(true);
        // Index 0 puts the background under the clip already added, and as a child of the panel it
        // comes on screen with it.
        addChildAt(modal, 0);
    } else {
        // Another screen may have taken the shared background since, and then it is not this
        // panel's to remove; its alpha and caching are reset either way.
        if (modal->parent() == this) removeChild(modal.get());
        modal->setCacheAsBitmap(false);
        modal->setAlpha(1);
    }
}

void CompleteLevelPanel::dispose() {
    if (disposed_) return;
    // Marked first, so that a call reaching dispose again during the teardown returns at once.
    disposed_ = true;
    if (auto* container = containerOf(panel_, "containerCompleted")) container->removeChildren();
    if (completedShot_ != nullptr && completedShot_->parent() != nullptr) {
        completedShot_->parent()->removeChild(completedShot_.get());
    }
    // This runs for a panel that was never shown too; the parent check in setModalMode covers that
    // case.
    setModalMode(false);
    ViewController::getInstance()->removeView(this, ViewController::MENU_LAYER);
    removeChildren();
    if (play_) play_->dispose();
    if (robot_) robot_->dispose();
    onAction.removeAll();
    // leadsOn reads play_, so from here on it answers false even for a panel that had its Play
    // button.
    play_.reset();
    robot_.reset();
    completedShot_.reset();
    panel_.reset();
}

}  // namespace orvanta::levels
