#include "app/demo/DemoRouteState.h"

#include <utility>

#include "orvanta/data/MainData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace app::demo {

using orvanta::levels::AppCommunicationHelper;

DemoRouteState::DemoRouteState(const std::string& name, std::string kind, std::string target)
    : GameState(name), kind_(std::move(kind)), target_(std::move(target)) {}

DemoRouteState::~DemoRouteState() = default;

void DemoRouteState::init() {
    // In the title's place the route reads the saved extras, as the title does.
    orvanta::menu::GameStatus::getInstance()->loadExtras();
    leave();
}

void DemoRouteState::leave() {
    if (kind_ == AppCommunicationHelper::LEVEL && orvanta::data::MainData::soundsMenu != nullptr) {
        const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
        if (sounds->getSoundById("music") != nullptr) sounds->disposeSounds(*orvanta::data::MainData::soundsMenu);
    }
    if (hasFinished) hasFinished->dispatch(kind_, target_);
}

}  // namespace app::demo
