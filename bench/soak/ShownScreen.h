#pragma once

#include <memory>
#include <string>
#include <vector>

namespace com::kovra::core {
class GameState;
}

namespace soak {

// What the player sees, by the name a player would give it: the running state's screen,
// or on the title the dialog or the credits shown over it. The title's headphones splash
// belongs to the title.
class ShownScreen {
public:
    // Every screen of the game, in the order a first play meets them.
    static const std::vector<std::string>& all();
    // "" while no state runs (the start's video and splash).
    static std::string of(const std::shared_ptr<com::kovra::core::GameState>& state);
};

}  // namespace soak
