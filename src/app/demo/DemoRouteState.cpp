/*
 * Passes straight through: init() ends the state at once by dispatching its kind and target
 * through hasFinished. On the way into a level it first releases the menu's sounds and starts
 * loading the place's extras library, so both steps come before listeners hear of the end.
 */
#include "app/demo/DemoRouteState.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuButtonData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace app::demo {

using orvanta::levels::AppCommunicationHelper;

DemoRouteState::DemoRouteState(const std::string& name, std::string kind, std::string target)
    : GameState(name), kind_(std::move(kind)), target_(std::move(target)) {}

DemoRouteState::~DemoRouteState() = default;

void DemoRouteState::init() { leave(); }

// Empty on purpose: clearing here would take away the library that leave() has just asked for.
void DemoRouteState::clearStateAssets() {}

void DemoRouteState::leave() {
    if (kind_ == AppCommunicationHelper::LEVEL) {
        // A run that skipped the menu may have no sound list, or no "music" registered, and then
        // there is nothing to release.
        if (orvanta::data::MainData::soundsMenu != nullptr) {
            const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
            if (sounds->getSoundById("music") != nullptr) sounds->disposeSounds(*orvanta::data::MainData::soundsMenu);
        }
        loadPlaceExtras();
    }
    if (hasFinished) hasFinished->dispatch(kind_, target_);
}

void DemoRouteState::loadPlaceExtras() const {
    using orvanta::data::MainData;
    // The last menu entry is taken as the final level. An empty menu, or a null last entry, counts
    // as no match and the load goes ahead.
    const auto& menu = MainData::menuData;
    if (menu != nullptr && !menu->buttons.empty() && menu->buttons.back() != nullptr &&
        menu->buttons.back()->name == target_) {
        return;
    }
    // Started before the level's own loads, it is in when they are.
    com::kovra::loader::AssetsLibrary::getInstance().loadAsset(target_ + "_extras.swf",
                                                               MainData::getLevelPath(target_) + "extras.swf");
}

}  // namespace app::demo
