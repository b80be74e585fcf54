/*
 * Runs the title screen, from loading its library to handing over to the menu or the first level.
 * A returning player's title loads the library directly, while a first play goes through the
 * headphones component; both routes end in onAssetsLoaded, which builds the screen, or in
 * onLibraryLost, which skips it. Once built, the buttons, drop menus and popups call back into the
 * handlers here, which show and hide one another's pieces. Both Play and a lost library go through
 * leadOn, and the next state is announced through hasFinished.
 */
#include "orvanta/enterState/EnterState.h"

#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/utils/MCUtils.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/enterState/DropEnterStateMenu.h"
#include "orvanta/enterState/HeadPhones.h"
#include "orvanta/enterState/ITitleCredits.h"
#include "orvanta/enterState/ITitleDialog.h"
#include "orvanta/enterState/SocialLinks.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/SceneLibrariesAhead.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/StandInButton.h"
#include "platform/core/Convert.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/io/SystemBrowser.h"
#include "platform/io/URLRequest.h"

namespace orvanta::enterState {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::utils::MCUtils;
using com::kovra::view::ViewController;
using levels::AppCommunicationHelper;
using platform::core::Convert;
using sound::SoundTypesManager;

namespace {
// The background's design width and how much of its height the screen shows.
constexpr double BACKGROUND_WIDTH = 2167;
constexpr double BACKGROUND_HEIGHT_FRACTION = 0.8990990990990991;

// Sets the height and then gives the width the same scale.
void makeUniform(platform::display::DisplayObject& object, double height) {
    // The height has to be set first, as it is what changes scaleY; copying the scale before it
    // would carry over the old one.
    object.setHeight(height);
    object.setScaleX(object.scaleY());
}

void openInBrowser(const char* address) {
    platform::io::SystemBrowser::navigateToURL(platform::io::URLRequest(address));
}
}  // namespace

EnterState::EnterState(const std::string& property, TitleParts parts) : GameState(property), parts_(std::move(parts)) {}

EnterState::~EnterState() = default;

// DropEnterStateMenu asks for its clips through this too, so a missing menu is told against the
// same library as the title's other pictures.
data::PieceSource EnterState::pieces() {
    return data::PieceSource(LIBRARY_LOSS.whole, LIBRARY_LOSS.role, data::MainData::assetsPath() + LIBRARY_FILE);
}

com::kovra::core::GameStateFactory EnterState::factory(TitleParts parts) {
    // The returned function keeps its own parts and copies them into each state it makes, so it
    // can be called more than once.
    return [parts = std::move(parts)](const std::string& name) -> std::shared_ptr<com::kovra::core::GameState> {
        return std::make_shared<EnterState>(name, parts);
    };
}

void EnterState::init() {
    if (menu::GameStatus::getInstance()->hasDoneFirstTime) {
        loadNormal();
    } else {
        loadHeadphones();
    }
}

void EnterState::loadNormal() {
    // Both callbacks are guarded by connections_, which dispose clears.
    data::NeededLibrary::load(LIBRARY_ID, data::MainData::assetsPath() + LIBRARY_FILE, LIBRARY_LOSS,
                              connections_.guard([this] { onAssetsLoaded(); }),
                              connections_.guard([this] { onLibraryLost(); }));
}

void EnterState::loadHeadphones() {
    headphones_ = std::make_shared<HeadPhones>();
    // Connected before start, so that a completion during start is heard as well.
    connections_ += headphones_->hasCompleted->add(this, &EnterState::onHeadphonesCompleted);
    addComponent(headphones_);
    headphones_->start();
}

void EnterState::onHeadphonesCompleted() {
    // The component has one completion signal for both outcomes, so the loss has to be asked for
    // here.
    if (headphones_ != nullptr && headphones_->titleLibraryLost()) {
        onLibraryLost();
    } else {
        onAssetsLoaded();
    }
}

void EnterState::onLibraryLost() {
    // Without its library the title has no Play to press: it leads on as its Play would.
    if (libraryLost_ || !nestedComponents_) return;
    // Raised before the dispatch, so a listener that leads back here does not lead on twice, and a
    // late onAssetsLoaded builds nothing.
    libraryLost_ = true;
    if (hasLostLibrary) hasLostLibrary->dispatch();
    leadOn();
}

void EnterState::onAssetsLoaded() {
    // The screen is built once at most, and not at all after the title has led on without its
    // library.
    if (isBuilt() || libraryLost_ || !nestedComponents_) return;
    const auto sounds = SoundTypesManager::getInstance();
    // The "music" sound stands for the whole set: when it is already known, neither loading nor
    // starting it is repeated, and the music is not begun a second time.
    if (sounds->getSoundById("music") == nullptr && data::MainData::soundsMenu != nullptr) {
        sounds->loadSounds(*data::MainData::soundsMenu);
        sounds->playSound("music");
    }
    const auto& view = ViewController::getInstance();
    const int width = view->deviceWidth();
    const int height = view->deviceHeight();
    // The layout's two units are a quarter of the width and a seventh of the height. A screen of
    // 1600 by 700 gives q = 400 and u = 100: Play is 100 high at (800, 550), the hero 270 high at
    // y = 700.
    const int q = Convert::toInt32(width * 0.25);
    const int u = Convert::toInt32(height / 7.0);
    auto& assets = AssetsLibrary::getInstance();

    const auto library = pieces();
    background_ = assets.getAsset("Background", library.playsWithout("its title's background"));
    // Play is the title's way on, and Back the credits' way back: each has a plain stand-in.
    playBtn_ = assets.getAsset("Play_Btn", library.playsWithout("the picture of its title's Play button"));
    if (playBtn_ == nullptr)
        playBtn_ = ui::StandInButton::make("Play_Btn", 200, 200, ui::StandInButton::Origin::Centre);
    hero_ = assets.getAsset(menu::GameStatus::getInstance()->hasCompletedGame ? "HeroNova" : "Hero",
                            library.playsWithout("its title's hero"));
    // Neither picture is put on a layer here: both are held so that setIconSound can swap them
    // inside the Settings menu.
    soundOff_ = assets.getAsset("SoundOff_Btn", library.playsWithout("its title's sound switch"));
    soundOn_ = assets.getAsset("SoundOn_Btn", library.playsWithout("its title's sound switch"));
    back_ = assets.getAsset("Back_Btn", library.playsWithout("the picture of its credits' Back button"));
    if (back_ == nullptr) back_ = ui::StandInButton::make("Back_Btn", 96, 96, ui::StandInButton::Origin::Centre);

    if (background_ != nullptr) {
        // The background is only a picture, so neither it nor its children take touches.
        background_->setMouseEnabled(false);
        background_->setMouseChildren(false);
        // The picture is made taller than the screen: a screen 998 high gives it a height of 1110.
        makeUniform(*background_, height / BACKGROUND_HEIGHT_FRACTION);
        // Centres the picture by its design width. At a scale of 0.5 it is 1083.5 wide, so a
        // screen 1000 wide puts it at x = -41.75, with the same overhang on both sides.
        background_->setX((width - background_->scaleX() * BACKGROUND_WIDTH) * 0.5);
        MCUtils::recursiveGotoAndPlay(background_, 1);
        view->addView(background_, ViewController::BACK_MENU_LAYER);
    }
    if (back_ != nullptr) {
        const int t = Convert::toInt32(height / 10.0);
        // On a screen 700 high t is 70: the button is 98 high and its y is 17.5 + 49 = 66.5. Half
        // its size is added because it is placed by its centre, leaving a margin of a quarter of
        // t.
        makeUniform(*back_, t * 1.4);
        back_->setX(t * 0.25 + back_->width() * 0.5);
        back_->setY(t * 0.25 + back_->height() * 0.5);
        back_->setVisible(false);
        view->addView(back_, ViewController::MENU_LAYER);
    }
    if (hero_ != nullptr) {
        makeUniform(*hero_, u * 2.7);
        hero_->setY(u * 7);
        // Index 0 puts the hero beneath the views already on this layer, the Back button among
        // them.
        view->addViewAt(hero_, ViewController::MENU_LAYER, 0);
        MCUtils::recursivePlay(hero_);
    }
    // The credits and the drop menus are scaled like Play; these values serve when there is no
    // Play picture.
    double playScaleX = 1;
    double playScaleY = 1;
    if (playBtn_ != nullptr) {
        makeUniform(*playBtn_, u);
        playBtn_->setX(q * 2);
        playBtn_->setY(u * 5.5);
        view->addView(playBtn_, ViewController::MENU_LAYER);
        playScaleX = playBtn_->scaleX();
        playScaleY = playBtn_->scaleY();
        playScaleBtn_ = Button::create<ScaleButton>(playBtn_, false, true, 0.2, true);
        connections_ += playScaleBtn_->hasMouseUp->add(this, &EnterState::onMenu);
        addComponent(playScaleBtn_);
    }
    if (back_ != nullptr) {
        backBtn_ = Button::create<ScaleButton>(back_, false, true, 0.2, true);
        connections_ += backBtn_->hasMouseUp->add(this, &EnterState::onBack);
        addComponent(backBtn_);
        // Back belongs to the credits and stays hidden until changeToCredits.
        backBtn_->setVisible(false);
    }
    // Each of these parts is optional. One that was not supplied leaves its member null, and its
    // entry in the Settings menu then does nothing.
    if (parts_.credits) {
        credits_ = parts_.credits(playScaleY);
        addComponent(credits_);
    }
    dropSettings_ = DropEnterStateMenu::create("Settings", playScaleX);
    dropSettings_->setX(Convert::toInt32(q * 0.125));
    dropSettings_->setY(Convert::toInt32(q / 10.0));
    connections_ += dropSettings_->hasPressed->add(this, &EnterState::onSettings);
    addComponent(dropSettings_);
    dropSocial_ = DropEnterStateMenu::create("Social", playScaleX);
    // Mirrors the Settings menu's margin at the right edge: with q = 400 Settings stands at x = 50
    // and Social at 1600 - 50 = 1550.
    dropSocial_->setX(Convert::toInt32(4 * q - Convert::toInt32(q * 0.125)));
    dropSocial_->setY(Convert::toInt32(q / 10.0));
    connections_ += dropSocial_->hasPressed->add(this, &EnterState::onSocial);
    addComponent(dropSocial_);
    if (parts_.restartPopup) {
        restartPopup_ = parts_.restartPopup();
        addComponent(restartPopup_);
        if (restartPopup_ != nullptr) connections_ += restartPopup_->hasToHide->add(this, &EnterState::onHideRestart);
    }
    if (parts_.cloudPopup) {
        gameCenterPopup_ = parts_.cloudPopup();
        addComponent(gameCenterPopup_);
        if (gameCenterPopup_ != nullptr) {
            connections_ += gameCenterPopup_->hasToHide->add(this, &EnterState::onHideGameCenter);
        }
    }
    // Has to follow the creation of dropSettings_, without which it returns and no icon is set.
    setIconSound();
    menu::MenuState::decodeFilesAhead();
    // On a first play, Play leads into the introduction.
    if (!menu::GameStatus::getInstance()->hasDoneFirstTime) levels::SceneLibrariesAhead::decode(FIRST_LEVEL, true);
}

void EnterState::onMenu(Button&) {
    if (openingFirstLevel_) return;
    if (menu::GameStatus::getInstance()->hasDoneFirstTime) SoundTypesManager::getInstance()->playSound("btnPlay");
    leadOn();
}

void EnterState::leadOn() {
    // The introduction's library is on its way: a second press would start it twice.
    if (openingFirstLevel_) return;
    // A returning player goes straight to the menu; nothing needs loading first.
    if (menu::GameStatus::getInstance()->hasDoneFirstTime) {
        if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::MENU_STATE);
        return;
    }
    openingFirstLevel_ = true;
    // A library that cannot be loaded is told; the level starts all the same.
    data::NeededLibrary::loadOrGoOnWithout(FIRST_LEVEL_LIBRARY_ID,
                                           data::MainData::assetsPath() + FIRST_LEVEL_LIBRARY_FILE,
                                           {.whole = std::string("the scene ") + FIRST_LEVEL,
                                            .weight = data::DamageNotice::Weight::PlaysWithout,
                                            .part = "its extras",
                                            .role = "its extras library"},
                                           connections_.guard([this] { onOpenFirstLevel(); }));
}

void EnterState::onOpenFirstLevel() {
    // The title's sounds are released before the level is announced. This also removes "music"
    // when it belongs to that set, so a later title loads the set again.
    if (data::MainData::soundsMenu != nullptr) {
        SoundTypesManager::getInstance()->disposeSounds(*data::MainData::soundsMenu);
    }
    if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::LEVEL, FIRST_LEVEL);
    // Comes after the dispatch, so listeners to hasFinished still see the game status as it was
    // before the first level.
    menu::GameStatus::getInstance()->playedFirstLevel();
}

// Hiding a drop menu also closes it, so after a popup the menus come back closed, even the one the
// popup was opened from.
void EnterState::showControls(bool value) {
    if (playScaleBtn_ != nullptr) playScaleBtn_->setVisible(value);
    if (dropSettings_ != nullptr) dropSettings_->setVisible(value);
    if (dropSocial_ != nullptr) dropSocial_->setVisible(value);
}

// The numbers are those of the Settings clip's items: Button1 arrives as 1. The sound switch
// leaves the menu open, while the other entries cover the title and hide its controls.
void EnterState::onSettings(int buttonIdx) {
    switch (buttonIdx) {
        case 1: {
            auto& sound = com::kovra::sound::SoundManager::getInstance();
            // Called without an argument mute reads the state, with one it sets it. The icon is
            // refreshed afterwards, as it is chosen from the new state.
            sound.mute(!sound.mute());
            setIconSound();
            break;
        }
        case 2:
            if (credits_ != nullptr) changeToCredits();
            break;
        case 3:
            // Checked before the controls are hidden: without the popup nothing would call
            // onHideGameCenter to bring them back.
            if (gameCenterPopup_ == nullptr) break;
            gameCenterPopup_->setVisible(true);
            showControls(false);
            break;
        case 4:
            if (restartPopup_ == nullptr) break;
            restartPopup_->setVisible(true);
            showControls(false);
            break;
        default: break;
    }
}

void EnterState::onSocial(int buttonIdx) {
    switch (buttonIdx) {
        case 1: openInBrowser(SocialLinks::MICROBLOG); break;
        case 2: openInBrowser(SocialLinks::SOCIAL_NETWORK); break;
        case 3: openInBrowser(SocialLinks::TRAILER); break;
        case 4: com::kovra::gameCenter::GameCenterController::getInstance().openAchievements(); break;
        default: break;
    }
}

// The popup only asks to be hidden; hiding it and giving the controls back happens here.
void EnterState::onHideRestart() {
    if (restartPopup_ != nullptr) restartPopup_->setVisible(false);
    showControls(true);
}

void EnterState::onHideGameCenter() {
    if (gameCenterPopup_ != nullptr) gameCenterPopup_->setVisible(false);
    showControls(true);
}

void EnterState::changeToCredits() {
    if (dropSettings_ != nullptr) dropSettings_->setVisible(false);
    if (dropSocial_ != nullptr) dropSocial_->setVisible(false);
    if (playScaleBtn_ != nullptr) playScaleBtn_->setVisible(false);
    // With Play and both menus hidden, Back is what leads out of the credits, through onBack.
    if (backBtn_ != nullptr) backBtn_->setVisible(true);
    if (credits_ != nullptr) credits_->visibleCredits(true);
}

void EnterState::onBack(Button&) {
    SoundTypesManager::getInstance()->playSound("btnBack");
    if (dropSettings_ != nullptr) dropSettings_->setVisible(true);
    if (dropSocial_ != nullptr) dropSocial_->setVisible(true);
    if (playScaleBtn_ != nullptr) playScaleBtn_->setVisible(true);
    if (backBtn_ != nullptr) backBtn_->setVisible(false);
    if (credits_ != nullptr) credits_->visibleCredits(false);
}

void EnterState::setIconSound() {
    if (dropSettings_ == nullptr) return;
    const bool muted = com::kovra::sound::SoundManager::getInstance().mute();
    // Item 1 is the sound switch that onSettings handles as case 1. The icon shows the present
    // state: muted gives soundOff_.
    dropSettings_->changeGraphic(1, muted ? soundOff_ : soundOn_);
}

void EnterState::clearStateAssets() {
    AssetsLibrary::getInstance().disposeLibraryById(LIBRARY_ID);
    com::kovra::bitmap::BitmapLibrary::getInstance().clearAllStateAnimations();
}

void EnterState::dispose() {
    // Connections go first, so no signal or finished load reaches the handlers while the pieces
    // are being taken down.
    connections_.clear();
    // The background and the hero were set playing with all their nested clips, so they are
    // stopped the same way.
    MCUtils::recursiveStop(background_);
    MCUtils::recursiveStop(hero_);
    const auto& view = ViewController::getInstance();
    // Each picture is taken off the layer it was added to, while its member still holds it,
    // because removeView is given a raw pointer.
    if (background_ != nullptr) view->removeView(background_.get(), ViewController::BACK_MENU_LAYER);
    if (playBtn_ != nullptr) view->removeView(playBtn_.get(), ViewController::MENU_LAYER);
    if (back_ != nullptr) view->removeView(back_.get(), ViewController::MENU_LAYER);
    if (hero_ != nullptr) view->removeView(hero_.get(), ViewController::MENU_LAYER);
    // The base's dispose runs before the members are released, so the buttons' pictures are still
    // held here meanwhile.
    GameState::dispose();
    playScaleBtn_.reset();
    backBtn_.reset();
    background_.reset();
    playBtn_.reset();
    hero_.reset();
    back_.reset();
    dropSettings_.reset();
    dropSocial_.reset();
    soundOff_.reset();
    soundOn_.reset();
    restartPopup_.reset();
    gameCenterPopup_.reset();
    credits_.reset();
    headphones_.reset();
}

}  // namespace orvanta::enterState
