#pragma once

#include <string>

namespace orvanta::data {
class LevelData;
namespace entity {
class EntityData;
class EntityInitialStateData;
}  // namespace entity
}  // namespace orvanta::data

namespace orvanta::levels {

// The scenes a level file names as where the player comes from: its camera's start
// positions and its entities' start rules. A name that matches no scene of the game never
// matches, so what it chooses is never seen. Asked for as the scene opens, such a name is
// told with what that costs: a camera position only moves the view, and most rules choose
// a look; but every scene starts with the hero inside, and a rule whose state has an exit
// point is how the player comes in from that scene (the boat that brings the hero ashore):
// without it the hero is never put down and the scene cannot be played.
class PreviousSceneNames {
public:
    // The name every previous scene matches.
    static constexpr const char* ANY = "All";

    PreviousSceneNames() = delete;

    static void check(const data::LevelData& level);
    // Whether `name`, the scene a camera position of `level` names, is `previous`, the
    // scene the player comes from (ANY is every scene). A name that is not `previous` is
    // looked up as the scene-start check looks it up: one no scene has is told, once, and
    // matches none. An empty name matches none.
    static bool isPrevious(const data::LevelData& level, const std::string& name, const std::string& previous);
    // The same for the scene `rule`, a start rule of `entity`, names.
    static bool isPrevious(const data::LevelData& level, const data::entity::EntityData& entity,
                           const data::entity::EntityInitialStateData& rule, const std::string& previous);
};

}  // namespace orvanta::levels
