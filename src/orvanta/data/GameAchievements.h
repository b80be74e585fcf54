#pragma once

#include <string_view>

namespace orvanta::data {

// The achievements the game has on its game service, as they are registered there: the
// tokens collected, ten to sixty, an extra's clip watched, the credits read and the deeds
// the scenes' timelines report. An id outside them unlocks nothing the player can ever
// see.
class GameAchievements {
public:
    GameAchievements() = delete;

    static bool has(std::string_view id);
};

}  // namespace orvanta::data
