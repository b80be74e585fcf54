#pragma once

#include <string>

namespace orvanta::menu {

// The status of one menu entry: GameStatus::NOT_COMPLETED, COMPLETED or CURRENT.
struct LevelStatusData {
    std::string name;
    int status = 0;
    int idx = 0;
};

}  // namespace orvanta::menu
