#pragma once

#include "com/kovra/core/GameState.h"

namespace app::shell {

// The state types that the routing of Pelagrin constructs, one factory per screen. The
// game fills every one (Pelagrin::gameStateTypes); a set a test gives may leave a screen
// out, and a request for it is then reported and the running state stays.
struct GameStateTypes {
    com::kovra::core::GameStateFactory enterState;
    com::kovra::core::GameStateFactory menuState;
    com::kovra::core::GameStateFactory robotState;
    com::kovra::core::GameStateFactory comicState;
    com::kovra::core::GameStateFactory level;
    com::kovra::core::GameStateFactory finalLevel;
};

}  // namespace app::shell
