#pragma once

#include "com/kovra/core/GameState.h"

namespace app::shell {

// The state types that the routing of Pelagrin constructs, one factory per screen. An
// empty factory is a screen that does not exist yet: a request for it is reported and
// the running state stays.
struct GameStateTypes {
    com::kovra::core::GameStateFactory enterState;
    com::kovra::core::GameStateFactory menuState;
    com::kovra::core::GameStateFactory robotState;
    com::kovra::core::GameStateFactory comicState;
    com::kovra::core::GameStateFactory level;
    com::kovra::core::GameStateFactory finalLevel;
};

}  // namespace app::shell
