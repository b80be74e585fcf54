#pragma once

#include <string>

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// What a state's timeline hands out of the scene by its text: a camera effect to the
// camera, an achievement to the game service. Each is looked up here, where play hands it
// on and as the scene opens, so that one that leads nowhere is told once, naming the
// running scene's level file and the text, before the player gets there; play hands on
// only what is found. Without a running scene nothing is told.
class TimelineNames {
public:
    TimelineNames() = delete;

    // Whether the camera plays the effect as written; one it does not is a look the scene
    // plays without.
    static bool cameraEffect(const std::string& text);
    // Whether the game has the achievement; one it has not can never be unlocked, so the
    // game cannot be played whole.
    static bool achievement(const std::string& id);
    // Asks for every effect and achievement the level file's timelines name.
    static void check(const data::LevelData& level);
};

}  // namespace orvanta::levels
