#pragma once

#include "app/shell/GameStateTypes.h"

namespace app::demo {

// The one place that fills the screens the game does not have yet. The menu's route
// leads from the title into the demo's place and from a finished level back to the
// title; the extras lead back to the title; the first play goes to the demo's place
// while the demo has no introduction level; the title's credits and dialogs are left
// out (their settings items do nothing).
class TemporaryRoutes {
public:
    TemporaryRoutes() = delete;

    static shell::GameStateTypes apply(shell::GameStateTypes types);
};

}  // namespace app::demo
