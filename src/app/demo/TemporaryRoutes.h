#pragma once

#include "app/shell/GameStateTypes.h"

namespace app::demo {

// The one place that fills the screens the game does not have yet. The extras lead back
// to the level menu; the first play goes to the demo's place while the demo has no
// introduction level; the title's credits and dialogs are left out (their settings items
// do nothing).
class TemporaryRoutes {
public:
    static constexpr const char* DEMO_PLACE = "harbour";

    TemporaryRoutes() = delete;

    static shell::GameStateTypes apply(shell::GameStateTypes types);
};

}  // namespace app::demo
