#include "app/demo/TemporaryRoutes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/demo/DemoRouteState.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/io/AppFolders.h"

namespace app::demo {

using com::kovra::core::GameState;
using com::kovra::core::GameStateFactory;
using orvanta::levels::AppCommunicationHelper;

namespace {
// Whether the demo has the level's data file.
bool hasLevel(const std::string& name) {
    const auto file = platform::io::AppFolders::inApplicationFolder("/levels/" + name + "/lev");
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

// Whether the state that ran last was a level: the menu's route then leads back to the
// title instead of into the place again.
std::shared_ptr<bool> lastWasLevel() {
    static const auto flag = std::make_shared<bool>(false);
    return flag;
}
}  // namespace

shell::GameStateTypes TemporaryRoutes::apply(shell::GameStateTypes types) {
    const auto afterLevel = lastWasLevel();
    *afterLevel = false;
    if (types.level) {
        types.level = [level = std::move(types.level), afterLevel](const std::string& name) {
            *afterLevel = true;
            const bool firstPlay = name == orvanta::enterState::EnterState::FIRST_LEVEL;
            return level(firstPlay && !hasLevel(name) ? DemoRouteState::DEMO_PLACE : name);
        };
    }
    if (!types.menuState) {
        types.menuState = [afterLevel](const std::string& name) -> std::shared_ptr<GameState> {
            const bool back = *afterLevel;
            *afterLevel = false;
            if (back) {
                return std::make_shared<DemoRouteState>(name, AppCommunicationHelper::SPECIAL,
                                                        AppCommunicationHelper::ENTER_STATE);
            }
            return std::make_shared<DemoRouteState>(name, AppCommunicationHelper::LEVEL, DemoRouteState::DEMO_PLACE);
        };
    }
    if (!types.robotState) {
        types.robotState = [afterLevel](const std::string& name) -> std::shared_ptr<GameState> {
            *afterLevel = false;
            return std::make_shared<DemoRouteState>(name, AppCommunicationHelper::SPECIAL,
                                                    AppCommunicationHelper::ENTER_STATE);
        };
    }
    if (types.enterState) {
        types.enterState = [enter = std::move(types.enterState), afterLevel](const std::string& name) {
            *afterLevel = false;
            return enter(name);
        };
    }
    return types;
}

}  // namespace app::demo
