#include "app/demo/DemoRouteState.h"

#include "app/demo/DemoStartup.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/io/XmlDocument.h"

namespace app::demo {

using orvanta::levels::AppCommunicationHelper;

namespace {
// The menu's music, which a level does not play under its own sounds.
void releaseMenuMusic() {
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    if (sounds->getSoundById("music") == nullptr) return;
    const auto document = platform::io::XmlDocument::parse(R"(<sounds><sound id="music" type="loop"/></sounds>)");
    if (document == nullptr) return;
    sounds->disposeSounds(orvanta::data::sound::SoundsData(document->root()));
}
}  // namespace

DemoRouteState::DemoRouteState(const std::string& name) : GameState(name) {}

DemoRouteState::~DemoRouteState() = default;

void DemoRouteState::init() {
    // The title reads the saved extras each time it is built; the route stands in.
    orvanta::menu::GameStatus::getInstance()->loadExtras();
    DemoStartup::prepare([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) enterPlace();
    });
}

void DemoRouteState::enterPlace() {
    releaseMenuMusic();
    if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::LEVEL, DEMO_PLACE);
}

void DemoRouteState::dispose() {
    alive_.reset();
    GameState::dispose();
}

}  // namespace app::demo
