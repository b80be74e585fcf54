#pragma once

#include <cstdint>
#include <string>

#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The extras screen's clips: for each extra a few seconds in which its token appears in
// a scene of its own colours, each token with its own way of moving, played once.
class ExtraClips {
public:
    // The screen the clips fill, in the robot's units.
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 240;
    // Three seconds at the stage's 60 frames a second.
    static constexpr int FRAMES = 180;

    // Adds the pictures every clip shares.
    static void addShared(platform::library::LibraryWriter& library);
    // Exports "Video_" + id; `index` (the extra's place in the catalogue) picks the motion.
    static void addClip(platform::library::LibraryWriter& library, const std::string& id, std::uint32_t rgb, int index);
};

}  // namespace tools::content
