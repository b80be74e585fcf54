#pragma once

#include <string>

#include "tools/content/AudioClip.h"

namespace tools::content {

// One sound file of the demo game, as made before encoding.
struct DemoSound {
    // The file's name without folder and ".mp3": the id sound sets name it by.
    std::string name;
    // Listed in the manifest, so it lives in "sounds/fx/"; otherwise in "sounds/fx2/".
    bool inFxFolder = false;
    // Made to repeat: its end leads into its start.
    bool loop = false;
    int kilobitsPerSecond = 64;
    AudioClip audio;
};

}  // namespace tools::content
