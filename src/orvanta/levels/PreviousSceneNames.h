#pragma once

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
};

}  // namespace orvanta::levels
