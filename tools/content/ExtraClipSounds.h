#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/content/AudioClip.h"

namespace tools::content {

// The sound of each extra's clip: a tune as long as the clip that follows its token's
// motion, in a key of its own. Written as "sounds/fx2/clip_" + id + ".mp3" and added to
// the menu's sound set as "Video_" + id, the name of the clip it goes with.
class ExtraClipSounds {
public:
    static AudioClip tune(int index, std::uint64_t seed);

    // Needs the menu's sound set copied into `output` already.
    static bool writeAll(const std::filesystem::path& output, std::string& error);
};

}  // namespace tools::content
