#include "app/shell/Pelagrin.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/shell/iOSZoomSelection.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/comic/ComicState.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/FinalLevel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/DeviceInfo.h"

namespace app::shell {

using orvanta::levels::AppCommunicationHelper;

namespace {
// A level request under this name builds the final level.
constexpr const char* FINAL_LEVEL_NAME = "ending";
}  // namespace

GameStateTypes Pelagrin::gameStateTypes() {
    GameStateTypes types;
    // Still to come, each joining here with one line when it is written:
    //   enterState  orvanta::enterState::EnterState     (title)
    //   robotState  orvanta::prizes::RobotState         (extras)
    types.menuState = com::kovra::core::stateFactory<orvanta::menu::MenuState>();
    types.comicState = com::kovra::core::stateFactory<orvanta::comic::ComicState>();
    types.level = com::kovra::core::stateFactory<orvanta::levels::Level>();
    types.finalLevel = com::kovra::core::stateFactory<orvanta::levels::FinalLevel>();
    return types;
}

// Key input is never attached in this game.
Pelagrin::Pelagrin(GameStateTypes states) : MainApp(false), states_(std::move(states)) {}

Pelagrin::Pelagrin(GameStateTypes states, com::kovra::core::CoreLoop& loop)
    : MainApp(false, loop), states_(std::move(states)) {}

void Pelagrin::initZell() {
    // The intro video and the studio splash come with the start-up; until then the
    // framework starts at once.
    initMain();
}

void Pelagrin::init() {
    std::string language = platform::core::DeviceInfo::firstPreferredLanguage();
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    AppCommunicationHelper::localization(language);
    iOSZoomSelection::selectZoom();
    if (const auto& camera = com::kovra::view::ViewController::getInstance()->cameraController()) {
        camera->activateCamera();
    }
    AppCommunicationHelper::version = platform::core::DeviceInfo::get().versionNumber;
    loadCommonData();
    // The background music starts before the first screen and goes on under it.
    orvanta::sound::SoundTypesManager::getInstance()->playSound("music");

    startState(states_.enterState, AppCommunicationHelper::ENTER_STATE);
    // The game service and the cloud store start setting up as soon as there is a screen.
    com::kovra::gameCenter::GameCenterController::getInstance();
}

void Pelagrin::loadCommonData() {
    using orvanta::data::MainData;
    const std::string root = MainData::assetsPath();
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    MainData::soundsPermanent = MainData::loadSoundsData(root + "/soundData");
    if (MainData::soundsPermanent) sounds->loadSounds(*MainData::soundsPermanent);
    MainData::soundsMenu = MainData::loadSoundsData(root + "/mainMenu/soundData");
    if (MainData::soundsMenu) sounds->loadSounds(*MainData::soundsMenu);
    MainData::menuData = MainData::loadMenuData(root + "/mainMenu/menuData");
    MainData::extraData = MainData::loadExtraData(root + "/robotConstruction/extraData");
}

void Pelagrin::onFinished(const std::string& type, const std::string& newState) {
    if (type == AppCommunicationHelper::SPECIAL) {
        checkSpecialStates(newState);
    } else if (type == AppCommunicationHelper::LEVEL) {
        if (newState == FINAL_LEVEL_NAME) {
            startState(states_.finalLevel, newState);
        } else {
            startState(states_.level, newState);
        }
    } else if (type == AppCommunicationHelper::COMIC) {
        startState(states_.comicState, newState);
    }
}

void Pelagrin::checkSpecialStates(const std::string& state) {
    if (state == AppCommunicationHelper::MENU_STATE) {
        startState(states_.menuState, state);
    } else if (state == AppCommunicationHelper::ENTER_STATE) {
        startState(states_.enterState, state);
    } else if (state == AppCommunicationHelper::PRIZE_STATE) {
        startState(states_.robotState, state);
    }
}

void Pelagrin::startState(const com::kovra::core::GameStateFactory& type, const std::string& name) {
    if (!type) {
        com::kovra::errors::throwError("no game state for " + name + " in this build");
        return;
    }
    addState(type, name);
}

}  // namespace app::shell
