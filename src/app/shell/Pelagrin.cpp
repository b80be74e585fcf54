#include "app/shell/Pelagrin.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/shell/iOSZoomSelection.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/DeviceInfo.h"

namespace app::shell {

using orvanta::levels::AppCommunicationHelper;

StateRoutes Pelagrin::gameRoutes() {
    StateRoutes routes;
    // The title, menu, extras, comic and level states add their rows here.
    return routes;
}

// Key input is never attached in this game.
Pelagrin::Pelagrin(StateRoutes routes) : MainApp(false), routes_(std::move(routes)) {}

Pelagrin::Pelagrin(StateRoutes routes, com::kovra::core::CoreLoop& loop)
    : MainApp(false, loop), routes_(std::move(routes)) {}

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

    const auto title = routes_.find(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::ENTER_STATE);
    if (!title) {
        com::kovra::errors::throwError("no title state to start with");
        return;
    }
    addState(title, AppCommunicationHelper::ENTER_STATE);
}

void Pelagrin::onFinished(const std::string& type, const std::string& newState) {
    const auto next = routes_.find(type, newState);
    if (next) addState(next, newState);
}

}  // namespace app::shell
