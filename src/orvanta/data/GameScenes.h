#pragma once

#include <string>

namespace orvanta::data {

// The scenes of the game, as names that data files give for them (a menu entry's level,
// a scene to come from): a scene is there when its level file is, as the scene's loading
// looks for it (a file, inside the application folder).
class GameScenes {
public:
    GameScenes() = delete;

    static bool has(const std::string& name);
};

}  // namespace orvanta::data
