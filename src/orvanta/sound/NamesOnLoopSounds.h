#pragma once

#include <map>
#include <memory>
#include <string>

#include "com/kovra/sound/CompiledSounds.h"

namespace orvanta::sound {

// The sound file names served by audio compiled into the program instead of a file.
class NamesOnLoopSounds {
public:
    // What a clip class is here: a maker of a new ready sound.
    using ClipClass = com::kovra::sound::CompiledSounds::Maker;

    // Fills the table and hands it to the framework's sound loading; a second
    // construction is reported and rebuilds it.
    NamesOnLoopSounds();

    // The clip of that exact name, or null.
    static ClipClass isLoop(const std::string& soundName);

private:
    static std::unique_ptr<std::map<std::string, ClipClass>>& loopsOnLibrary();
};

}  // namespace orvanta::sound
