/*
 * Runs the level menu from loading to leaving. init loads the libraries, onAssetsLoaded has the
 * line and lock animations made over several frames, and onAnimationsMade then builds the
 * background, header, popup and strip of entries. A tap passes through stateClicked to finish,
 * directly or by way of the popup's answer in onEnterLevel; Back and a lost menu library end in
 * finish as well. Two flags guard this path: menuButtonPressed holds off further entry taps until
 * the popup closes, while finished_ is not reset, so the menu asks for one transition at most.
 */
#include "orvanta/menu/MenuState.h"

#include "orvanta/levels/SceneLibrariesAhead.h"

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/RasterisingOverFrames.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/GameScenes.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/menu/MenuReferences.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/InformationPanel.h"
#include "orvanta/levels/SceneLibrariesAhead.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuButton.h"
#include "orvanta/menu/MenuHeader.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/MovieClip.h"

namespace orvanta::menu {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using data::MainData;
using levels::AppCommunicationHelper;
using levels::InformationPanel;

namespace {
// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<std::string>& stateAnimations() {
    static const std::vector<std::string> names = {"Menu_LineUpOff",   "Menu_LineUpOn",   "Menu_LineUpFill",
                                                   "Menu_LineDownOff", "Menu_LineDownOn", "Menu_LineDownFill",
                                                   "Menu_Lock",        "Menu_LockOpen"};
    return names;
}
}  // namespace

MenuState::MenuState(const std::string& property) : GameState(property) {}

MenuState::MenuState(const std::string& property, com::kovra::core::CoreLoop& loop) : GameState(property, loop) {}

MenuState::~MenuState() = default;

void MenuState::decodeFilesAhead() {
    // The same limit as in init: at index 0 or 1 init loads the popup library, from 2 on it goes
    // straight to the menu's, and decoding the popup's would be wasted work.
    if (GameStatus::getInstance()->currentShipIdx() <= 1)
        AssetsLibrary::decodeAhead(MainData::assetsPath() + INITIAL_POPUP_FILE);
    AssetsLibrary::decodeAhead(MainData::assetsPath() + MENU_FILE);
    // The screen before the menu took the menu's sounds away.
    if (MainData::soundsMenu != nullptr) sound::SoundTypesManager::decodeAhead(*MainData::soundsMenu);
}

void MenuState::decodeNextScreensAhead() {
    AssetsLibrary::decodeAhead(MainData::assetsPath() + AppCommunicationHelper::PRIZE_STATE_LIBRARY_FILE);
    // The last entry, once open, plays the final level, which goes on to the title: the
    // title's library is large, and that level too short to decode it in.
    const auto& menuData = MainData::menuData;
    // Signed on purpose: with no menu data or an empty list this is 0, and subtracting 1 from an
    // unsigned size would wrap. With 12 entries the block below runs from index 11 on.
    const int entries = menuData != nullptr ? static_cast<int>(menuData->buttons.size()) : 0;
    if (entries > 0 && GameStatus::getInstance()->currentShipIdx() >= entries - 1) {
        AssetsLibrary::decodeAhead(MainData::assetsPath() + AppCommunicationHelper::ENTER_STATE_LIBRARY_FILE);
        // It is played without a panel, which would have decoded its first scene's.
        const auto& last = menuData->buttons.back();
        if (last != nullptr && !last->isComic) levels::SceneLibrariesAhead::decode(last->name, true);
    }
}

void MenuState::init() {
    if (const auto& camera = ViewController::getInstance()->cameraController()) camera->setZoom(1);
    // clearStateAssets goes by this flag and not by the ship index, which may have changed by the
    // time the menu is left.
    hasLoadedInitPanel_ = false;
    if (GameStatus::getInstance()->currentShipIdx() > 1) {
        loadMenu();
        return;
    }
    // The first-level panel can only be due while at most one entry is completed.
    hasLoadedInitPanel_ = true;
    // The popup's library lost is told; the menu goes on without its first-level panel,
    // which then closes itself at once (FirstLevelPanel), and the whole game still plays.
    data::NeededLibrary::loadOrGoOnWithout(INITIAL_POPUP_LIBRARY, MainData::assetsPath() + INITIAL_POPUP_FILE,
                                           {.whole = "the game",
                                            .weight = data::DamageNotice::Weight::PlaysWithout,
                                            .part = "the menu's first-level panel",
                                            .role = "the menu's popup library"},
                                           connections_.guard([this] { loadMenu(); }));
}

data::PieceSource MenuState::pieces() {
    return data::PieceSource("the game", "the menu's library", MainData::assetsPath() + MENU_FILE);
}

void MenuState::loadMenu() {
    // Without its library the menu has no entry to choose: it leads back as its Back would.
    data::NeededLibrary::load(MENU_LIBRARY, MainData::assetsPath() + MENU_FILE,
                              {.whole = "the game", .role = "the menu's library"},
                              connections_.guard([this] { onAssetsLoaded(); }), connections_.guard([this] {
                                  // The loss is told before back() asks for the transition, so
                                  // listeners hear the reason ahead of the change of screen.
                                  if (hasLostLibrary) hasLostLibrary->dispatch();
                                  back();
                              }));
}

void MenuState::onAssetsLoaded() {
    // A menu that is disposed, built or still making its animations must not start again: a second
    // pass would add the header, popup and strip twice.
    if (disposed_ || levelsSlide_ != nullptr || animationsRasterising_ != nullptr) return;
    checkEntryPictures();
    const auto sounds = sound::SoundTypesManager::getInstance();
    // A "music" sound already present means the menu's sounds are still loaded: they are neither
    // loaded again nor is the music restarted.
    if (sounds->getSoundById("music") == nullptr && MainData::soundsMenu != nullptr) {
        sounds->loadSounds(*MainData::soundsMenu);
        sounds->playSound("music");
    }
    // The screen shows once its animations are made; until then the last screen's
    // picture stays.
    animationsRasterising_ = std::make_shared<com::kovra::bitmap::RasterisingOverFrames>(
        loop(), connections_.guard([this] { onAnimationsMade(); }));
    const auto need = pieces().playsWithout("its menu's animations");
    for (const std::string& name : stateAnimations()) {
        animationsRasterising_->queue().queueAnimations(
            BitmapLibrary::getInstance().addStateAnimationsInSteps({name}, need, 1.0));
    }
    // Started only once the queue holds all eight names, so that onAnimationsMade follows the
    // whole set.
    animationsRasterising_->start();
}

void MenuState::checkEntryPictures() const {
    // Called once the menu's library is in: without it the menu has ended as lost.
    if (MainData::menuData == nullptr) return;
    // Missing pictures and missing level files are gathered in the same records and told together
    // at the end.
    data::FileRecords records({.whole = "the game", .role = "the menu's data"},
                              MainData::assetsPath() + MainData::MENU_DATA_FILE);
    data::menu::MenuReferences::report(
        *MainData::menuData, [](const std::string& name) { return AssetsLibrary::getInstance().hasAsset(name); },
        records.rejected());
    // An entry whose level is not there cannot be played, nor any entry after it.
    for (const auto& entry : MainData::menuData->buttons) {
        // Comics are passed over because they are not played from a level file; a null entry has
        // no name to look up.
        if (entry == nullptr || entry->isComic || data::GameScenes::has(entry->name)) continue;
        records.rejected().report("the entry " + entry->name + " has no level file " +
                                  data::DamageNotice::fileName(data::LevelData::fileOf(entry->name)));
    }
    records.tell();
}

void MenuState::onAnimationsMade() {
    if (disposed_) return;
    const auto& root = ViewController::getInstance();
    background_ = AssetsLibrary::getInstance().getAsset("Background", pieces().playsWithout("its menu's background"));
    if (background_ != nullptr) {
        // The height comes first because it settles scaleY, which scaleX then copies to keep the
        // proportions; centring needs the resulting width. A 1000 by 500 picture on a 1200 by 750
        // screen is scaled by 1.5 to a width of 1500 and gets x = -150, so both sides are cropped
        // equally.
        background_->setHeight(root->deviceHeight());
        background_->setScaleX(background_->scaleY());
        background_->setX((root->deviceWidth() - background_->width()) * 0.5);
        root->addView(background_, ViewController::BACK_MENU_LAYER, false);
    }

    header = std::make_shared<MenuHeader>(*this);
    addComponent(header);
    levelInformationPanel_ = std::make_shared<InformationPanel>();
    connections_ += levelInformationPanel_->onAction.add(this, &MenuState::onEnterLevel);
    addComponent(levelInformationPanel_);
    // Assigned after the header and the popup, since isBuilt reads this pointer as the sign that
    // the menu stands.
    levelsSlide_ = std::make_shared<LevelsSelection>(*this);
    addComponent(levelsSlide_);
    decodeNextScreensAhead();
}

void MenuState::onButtonClicked(MenuButton& button) {
    stateClicked(button.idx, button.levelName, button.isComic, button.isLast);
}

void MenuState::stateClicked(int idxButton, const std::string& name, bool isComic, bool isLast) {
    // Taps are refused before the popup exists, while it shows, and after an entry or header
    // button was accepted.
    if (levelInformationPanel_ == nullptr || levelInformationPanel_->visible() || menuButtonPressed) return;
    menuButtonPressed = true;
    GameStatus::getInstance()->lastLevelSelected = idxButton;
    sound::SoundTypesManager::getInstance()->playSound("levelSelect");
    // Tested before isLast, so a comic in the last place still opens as a comic.
    if (isComic) {
        finish(AppCommunicationHelper::COMIC, name);
    } else if (isLast) {
        // Skips the popup by giving the name to the handler of the popup's answer, so the menu's
        // sounds are released here just as after Play.
        onEnterLevel(name);
    } else {
        levelInformationPanel_->showLevel(name, idxButton);
        if (header != nullptr) header->hide();
        // The strip stays inactive under the popup; onEnterLevel switches it on again whichever
        // answer comes.
        if (levelsSlide_ != nullptr) levelsSlide_->setButtonsActivate(false);
    }
}

// The popup answers through one signal: `level` is either the CLOSE marker or the name of the
// level to play.
void MenuState::onEnterLevel(const std::string& level) {
    if (levelsSlide_ != nullptr) levelsSlide_->setButtonsActivate(true);
    if (level == InformationPanel::CLOSE) {
        // Without this reset the strip would look active again after a closed popup, yet
        // stateClicked would refuse each tap.
        menuButtonPressed = false;
        if (header != nullptr) header->show();
        return;
    }
    // Only this way out releases the menu's sounds; finishing with a comic or through Back leaves
    // them loaded, and dispose does not touch them.
    if (MainData::soundsMenu != nullptr) sound::SoundTypesManager::getInstance()->disposeSounds(*MainData::soundsMenu);
    finish(AppCommunicationHelper::LEVEL, level);
}

void MenuState::back() { finish(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::ENTER_STATE); }

// Two header buttons pressed by two fingers would otherwise ask the shell for two screens.
void MenuState::finish(const std::string& kind, const std::string& target) {
    if (finished_) return;
    // Set before the dispatch, so a listener that calls finish again from inside it is turned away
    // too.
    finished_ = true;
    if (hasFinished) hasFinished->dispatch(kind, target);
}

void MenuState::clearStateAssets() {
    auto& assets = AssetsLibrary::getInstance();
    assets.disposeLibraryById(MENU_LIBRARY);
    // The popup library is released only if init took the path that asks for it.
    if (hasLoadedInitPanel_) assets.disposeLibraryById(INITIAL_POPUP_LIBRARY);
}

void MenuState::dispose() {
    if (disposed_) return;
    // Marked first and the connections cleared next, so that a late load or animation callback
    // finds a menu that no longer builds anything.
    disposed_ = true;
    connections_.clear();
    if (animationsRasterising_ != nullptr) animationsRasterising_->cancel();
    // Taken off its layer by hand: it was added to the view controller directly and not as a
    // component.
    if (background_ != nullptr) {
        ViewController::getInstance()->removeView(background_.get(), ViewController::BACK_MENU_LAYER);
    }
    BitmapLibrary::getInstance().clearAllStateAnimations();
    // The base class disposes while the members below still hold the header, popup and strip; the
    // pointers are dropped only afterwards, which also makes isBuilt answer false.
    GameState::dispose();
    levelInformationPanel_ = nullptr;
    background_ = nullptr;
    header = nullptr;
    levelsSlide_ = nullptr;
}

}  // namespace orvanta::menu
