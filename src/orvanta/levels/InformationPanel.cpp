/*
 * Shows the menu's popup for one place and turns its buttons into a choice. The constructor builds
 * the panel and its hidden buttons once; showLevel then sets the number, brings the panel in and
 * loads two libraries, and onAssetsLoaded adds the clips that come from them and reveals the
 * buttons. onStart and onCancel close the popup through hide before they dispatch the choice.
 * visible_ refuses a second opening, while opening_ lets a late load see that its popup has gone.
 * The library ids are built from levelId_, so it has to keep its value until they are released.
 */
#include "orvanta/levels/InformationPanel.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/PieceMisses.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/utils/MCUtils.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/GameScenes.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/SceneLibrariesAhead.h"
#include "orvanta/levels/status/ISavedGame.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::utils::MCUtils;
using com::kovra::view::ViewController;
using data::MainData;

namespace {
// The height of the column and the part of it each slot takes; slotCentreY shares out what is left
// as gaps.
constexpr double COLUMN = 392;
constexpr double SLOT = 69.1;

// The level popup is the menu's only way into a place: without it, or without its
// buttons, no place can be played.
const std::string POPUP = "Panel_InitLevel";

data::PieceSource menuLibrary() {
    return data::PieceSource("the game", "the menu's library",
                             MainData::assetsPath() + AppCommunicationHelper::MENU_STATE_LIBRARY_FILE);
}

// Null for a button the panel lacks, after telling the miss under a path such as
// "Panel_InitLevel/Btn_Play"; the constructor then adds no listener for it.
std::shared_ptr<platform::display::DisplayObject> button(const platform::display::MovieClip& panel,
                                                         const std::string& name) {
    auto view = panel.getChildByName(name);
    if (view == nullptr) {
        com::kovra::loader::PieceMisses::tell("clip", POPUP + "/" + name,
                                              menuLibrary().cannotPlayWithout("its level popup"));
    }
    return view;
}
}  // namespace

InformationPanel::InformationPanel() {
    panel_ = AssetsLibrary::getInstance().getAsset(POPUP, menuLibrary().cannotPlayWithout("its level popup"));
    // Without the panel both buttons stay null and showLevel returns at once.
    if (panel_ == nullptr) return;
    container_->addChild(panel_);
    const auto& root = ViewController::getInstance();
    // Whole hundredths only: a height of 768 gives 7, so the panel is 560 high rather than 614.
    const int h = root->deviceHeight() / 100;
    panel_->setHeight(h * 80);
    // The width takes the scale the height has just set, so the panel keeps its proportions.
    panel_->setScaleX(panel_->scaleY());
    panel_->setX(root->deviceWidth() * 0.5);
    positionPanel();
    if (const auto view = button(*panel_, "Btn_Play")) {
        play_ = Button::create<ScaleButton>(view, false, true, 0.1, true);
        connections_ += play_->hasMouseUp->add(this, &InformationPanel::onStart);
        // Hidden until the libraries have been loaded, since only then is it known whether the
        // level can be offered.
        play_->setVisible(false);
    }
    if (const auto view = button(*panel_, "Btn_Close")) {
        close_ = Button::create<ScaleButton>(view, false, true, 0.2, true);
        connections_ += close_->hasMouseUp->add(this, &InformationPanel::onCancel);
        close_->setVisible(false);
    }
}

// Null when the panel or the child is missing or the child is no container, so callers test the
// result before using it.
platform::display::DisplayObjectContainer* InformationPanel::holder(const char* name) const {
    if (panel_ == nullptr) return nullptr;
    const auto child = panel_->getChildByName(name);
    return child != nullptr ? child->asContainer() : nullptr;
}

void InformationPanel::showLevel(const std::string& id, int idx) {
    // Ignored while a popup is open: a new levelId_ would change the library ids under loads still
    // running.
    if (panel_ == nullptr || visible_) return;
    // An index outside the menu's buttons keeps this 0, and the number asked for is then
    // "Popup_Number0".
    levelIdx_ = 0;
    if (MainData::menuData != nullptr && idx >= 0 &&
        static_cast<std::size_t>(idx) < MainData::menuData->buttons.size()) {
        levelIdx_ = MainData::menuData->buttons[static_cast<std::size_t>(idx)]->idxLevel;
    }
    levelId_ = id;
    // Play is likely next: the place's libraries are decoded while the popup shows.
    SceneLibrariesAhead::decode(levelId_, true);
    setModalMode(true);
    visible_ = true;
    number_ = AssetsLibrary::getInstance().getAsset("Popup_Number" + std::to_string(levelIdx_),
                                                    menuLibrary().playsWithout("the numbers of its level popup"));
    if (auto* numbers = holder("numberLevel"); numbers != nullptr && number_ != nullptr) numbers->addChild(number_);
    appear();
    ViewController::getInstance()->addView(container_, ViewController::UI_LAYER, true);

    // The two libraries load together; the popup goes on once both are in or failed.
    struct Loads {
        // Must match the number of libraries in the loop below: a higher count would never run
        // out, and a lower one would go on too early and then again.
        int pending = 2;
        bool failed = false;
    };
    // Shared, because the callbacks of both loads hold their own copies of done and must count on
    // the same object.
    const auto loads = std::make_shared<Loads>();
    const int opening = ++*opening_;
    // The weak pointer guards this: once the panel is destroyed, lock gives null and no member is
    // touched. A first opening remembers 1; closing it raises the number to 2, so its late loads
    // are ignored.
    const auto done = [this, loads, opening, alive = std::weak_ptr<int>(opening_)](bool failed) {
        // One failure marks the pair as failed, whichever load ends first.
        loads->failed = loads->failed || failed;
        if (--loads->pending > 0) return;
        const auto current = alive.lock();
        if (current != nullptr && *current == opening) onAssetsLoaded(!loads->failed);
    };
    // An entry whose level is not there was told as the menu opened, as what it costs: the
    // place's libraries are not looked for, which would tell that fault again as theirs,
    // and the popup offers only its way back.
    if (!data::GameScenes::has(levelId_)) {
        if (close_ != nullptr) close_->setVisible(true);
        return;
    }
    const std::string folder = MainData::getLevelPath(levelId_);
    for (const auto& [library, file, role] : {std::tuple{popupLibrary(), "popup.swf", "its popup library"},
                                              std::tuple{extrasLibrary(), "extras.swf", "its extras library"}}) {
        data::NeededLibrary::load(
            library, folder + file, {.whole = "the place " + levelId_, .role = role}, [done] { done(false); },
            [done] { done(true); });
    }
}

void InformationPanel::onAssetsLoaded(bool complete) {
    if (!visible_) return;
    auto& assets = AssetsLibrary::getInstance();
    // A library that could not be read was told. Without it the level is not offered,
    // but the popup can always be closed: the menu never stays behind a popup without
    // buttons. The libraries are let go, so a later opening tries again.
    if (close_ != nullptr) close_->setVisible(true);
    if (!complete) {
        for (const auto& library : {popupLibrary(), extrasLibrary()}) assets.disposeLibraryById(library);
        return;
    }
    if (play_ != nullptr) play_->setVisible(true);
    const std::string popup = MainData::getLevelPath(levelId_) + "popup.swf";
    const auto title =
        clipOf("Popup_Title_" + AppCommunicationHelper::language, popup, "its popup library", "its popup's title");
    // Kept in a member, unlike the title, because update reads its frame labels, onPanelMoved
    // restarts it and hide stops it.
    animation_ = clipOf("Popup_Animation", popup, "its popup library", "its popup's animation");
    if (auto* holderOf = holder("animationLevel"); holderOf != nullptr && animation_ != nullptr) {
        holderOf->addChild(animation_);
    }
    if (auto* holderOf = holder("titleLevel"); holderOf != nullptr && title != nullptr) holderOf->addChild(title);
    showExtras();
}

std::shared_ptr<platform::display::MovieClip> InformationPanel::clipOf(const std::string& name, const std::string& file,
                                                                       const std::string& role,
                                                                       const std::string& part) const {
    // The library is the one the menu's data chose: a clip it lacks costs the place a look.
    return AssetsLibrary::getInstance().getAsset(
        name, data::PieceSource("the place " + levelId_, role, file).playsWithout(part));
}

std::vector<std::string> InformationPanel::extraIds(const std::vector<std::string>& assetNames) {
    std::vector<std::string> ids;
    for (const auto& name : assetNames) {
        // "Icon_Extra_gem" gives "gem", while names with fewer than three parts are skipped. An id
        // must not contain an underscore itself: "Icon_Extra_red_gem" would give only "red".
        const auto parts = platform::core::Convert::split(name, "_");
        if (parts.size() >= 3 && parts[0] == "Icon") ids.push_back(parts[2]);
    }
    return ids;
}

double InformationPanel::slotCentreY(int i, int n) {
    // Three slots take 207.3 of the 392 and leave about 184 to share out.
    const int t = platform::core::Convert::toInt32(COLUMN - SLOT * n);
    // An integer division over one gap more than there are slots: 184 / 4 is 46, and the three
    // results are 115.1, 230.2 and 345.3. From six slots on the space left is negative; six give a
    // gap of -3, so neighbouring slots overlap a little.
    const int g = t / (n + 1);
    return g * (i + 1) + SLOT * (i + 1);
}

void InformationPanel::showExtras() {
    auto& assets = AssetsLibrary::getInstance();
    const auto names = assets.getAllAssetsFromLibrary(extrasLibrary());
    // No list of assets means no extras to show; the rest of the popup is unaffected.
    if (names == nullptr) return;
    const auto ids = extraIds(*names);
    auto* extras = holder("extras");
    const int n = static_cast<int>(ids.size());
    const auto savedGame = n > 0 ? status::ISavedGame::getInstance() : nullptr;
    // Counts the empty slots only. If the first of three extras is stored, the second shows
    // "PanelRight_EmptyExtra1" and the third "PanelRight_EmptyExtra2".
    int k = 1;
    for (int i = 0; i < n; ++i) {
        const std::string& id = ids[static_cast<std::size_t>(i)];
        std::shared_ptr<platform::display::MovieClip> icon;
        // Without a saved game every extra is drawn as an empty slot.
        if (savedGame != nullptr && savedGame->isExtraStored(id)) {
            icon = clipOf("Icon_Extra_" + id, MainData::getLevelPath(levelId_) + "extras.swf", "its extras library",
                          "the picture of its extra " + id);
        } else {
            icon = assets.getAsset(
                "PanelRight_EmptyExtra" + std::to_string(k),
                data::PieceSource::placeExtras(levelId_).playsWithout("the empty places of its extras"));
            ++k;
        }
        // A missing picture leaves its slot blank; the others keep their places, as y depends only
        // on i and n.
        if (icon == nullptr || extras == nullptr) continue;
        extras->addChild(icon);
        // Half the icon's own height is taken off, so an icon 40 high in the first of three slots
        // gets y 95.1.
        icon->setY(slotCentreY(i, n) - icon->height() * 0.5);
    }
}

void InformationPanel::onPanelMoved() {
    VerticalSlidePanel::onPanelMoved();
    // The animation comes with the libraries, so there may be none to restart yet when the panel
    // has moved.
    if (animation_ != nullptr) MCUtils::recursiveGotoAndPlay(animation_, 1);
}

void InformationPanel::update() {
    VerticalSlidePanel::update();
    if (animation_ == nullptr) return;
    const auto label = animation_->currentFrameLabel();
    if (!label) return;
    // Only the part before the first underscore counts, so "fx1_a" cues the same sound as "fx1".
    // Without an underscore find gives npos, and substr keeps the whole label.
    const std::string cue = label->substr(0, label->find('_'));
    if (cue == "fx1") {
        sound::SoundTypesManager::getInstance()->playSound("targetAppears");
    } else if (cue == "fx2") {
        sound::SoundTypesManager::getInstance()->playSound("targetBlinks");
    }
}

void InformationPanel::onStart(Button&) {
    sound::SoundTypesManager::getInstance()->playSound("btnPlay");
    // Copied so that the dispatched id stays the same if a listener calls showLevel, which
    // overwrites levelId_.
    const std::string level = levelId_;
    hide();
    // The extras library stays: the level that starts next takes its pictures from it, and
    // releases it with its other libraries when play leaves the place.
    onAction.dispatch(level);
}

void InformationPanel::onCancel(Button&) {
    sound::SoundTypesManager::getInstance()->playSound("btnBack");
    hide();
    releaseExtras();
    onAction.dispatch(CLOSE);
}

void InformationPanel::releaseExtras() {
    // The library may not be there, because its load failed or the level was unknown and nothing
    // was loaded.
    if (AssetsLibrary::getInstance().isLoaded(extrasLibrary())) {
        AssetsLibrary::getInstance().disposeLibraryById(extrasLibrary());
    }
}

void InformationPanel::hide() {
    ++*opening_;
    setModalMode(false);
    if (auto* titles = holder("titleLevel")) titles->removeChildren();
    if (auto* numbers = holder("numberLevel");
        numbers != nullptr && number_ != nullptr && number_->parent() == numbers) {
        numbers->removeChild(number_.get());
    }
    if (animation_ != nullptr) {
        if (auto* holderOf = holder("animationLevel"); holderOf != nullptr && animation_->parent() == holderOf) {
            holderOf->removeChild(animation_.get());
        }
        MCUtils::recursiveStop(animation_);
    }
    // From here update finds no cues to play and onPanelMoved nothing to restart.
    animation_ = nullptr;
    number_ = nullptr;
    ViewController::getInstance()->removeView(container_.get(), ViewController::UI_LAYER);
    if (auto* extras = holder("extras")) extras->removeChildren();
    // Released only after the title and the animation taken from it have left the panel.
    if (AssetsLibrary::getInstance().isLoaded(popupLibrary())) {
        AssetsLibrary::getInstance().disposeLibraryById(popupLibrary());
    }
    if (play_ != nullptr) play_->setVisible(false);
    if (close_ != nullptr) close_->setVisible(false);
    // Lets showLevel open the popup again.
    visible_ = false;
}

void InformationPanel::dispose() {
    // Loads still running find another number and leave the disposed panel alone.
    ++*opening_;
    if (container_ != nullptr) {
        ViewController::getInstance()->removeView(container_.get(), ViewController::UI_LAYER);
        container_->removeChildren();
    }
    if (play_ != nullptr) play_->dispose();
    if (close_ != nullptr) close_->dispose();
    if (auto* extras = holder("extras")) extras->removeChildren();
    play_ = nullptr;
    close_ = nullptr;
    visible_ = false;
    onAction.removeAll();
    VerticalSlidePanel::dispose();
}

}  // namespace orvanta::levels
