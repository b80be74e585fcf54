#pragma once

#include <memory>

namespace orvanta::data {
class CameraPosData;
}

namespace orvanta::levels {

// Puts the camera at a scene's start: the first of the level file's camera entries whose
// scene and item conditions hold.
class CameraPositioner {
public:
    CameraPositioner() = delete;

    // The chosen entry, or null when none holds (the camera then stays where it is).
    static std::shared_ptr<const data::CameraPosData> setPosition();
    // The entry setPosition would choose, without moving the camera.
    static std::shared_ptr<const data::CameraPosData> chooseEntry();
};

}  // namespace orvanta::levels
