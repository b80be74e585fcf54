/*
 * Wraps the level factory so that a request for the first level opens the demo's place when that
 * level has no data file, and fills in the robot state only if none was given.
 */
#include "app/demo/TemporaryRoutes.h"

#include <filesystem>
#include <string>
#include <utility>

#include "app/demo/MenuReturnState.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/enterState/EnterState.h"
#include "platform/io/AppFolders.h"

namespace app::demo {

namespace {
// Whether the demo has the level's data file.
bool hasLevel(const std::string& name) {
    const auto file = platform::io::AppFolders::inApplicationFolder("/levels/" + name + "/lev");
    // With an error code passed in, a failed file check counts as no level instead of throwing.
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}
}  // namespace

shell::GameStateTypes TemporaryRoutes::apply(shell::GameStateTypes types) {
    if (types.level) {
        // The file is looked for at each request for the first level, not once at setup.
        types.level = [level = std::move(types.level)](const std::string& name) {
            const bool firstPlay = name == orvanta::enterState::EnterState::FIRST_LEVEL;
            return level(firstPlay && !hasLevel(name) ? DEMO_PLACE : name);
        };
    }
    if (!types.robotState) types.robotState = com::kovra::core::stateFactory<MenuReturnState>();
    return types;
}

}  // namespace app::demo
