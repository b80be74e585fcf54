#pragma once

#include <string>

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// The scenes a level file names as where the player comes from: its camera's start
// positions and its entities' start rules. A name that matches no scene of the game never
// matches, so what it chooses (a start position, a greeting) is never seen: asked for as
// the scene opens, such a name is told as a look the scene plays without.
class PreviousSceneNames {
public:
    // The name every previous scene matches.
    static constexpr const char* ANY = "All";

    PreviousSceneNames() = delete;

    static void check(const data::LevelData& level);
    // Whether `name`, the scene a camera position or a start rule of `level` names, is
    // `previous`, the scene the player comes from (ANY is every scene). A name that is not
    // `previous` is looked up as the scene-start check looks it up: one no scene has is
    // told, once, and matches none. An empty name matches none.
    static bool isPrevious(const data::LevelData& level, const std::string& name, const std::string& previous);
};

}  // namespace orvanta::levels
