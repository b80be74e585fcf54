#include "orvanta/sound/NamesOnLoopSounds.h"

namespace orvanta::sound {

std::unique_ptr<std::map<std::string, NamesOnLoopSounds::ClipClass>>& NamesOnLoopSounds::loopsOnLibrary() {
    static std::unique_ptr<std::map<std::string, ClipClass>> table;
    return table;
}

NamesOnLoopSounds::NamesOnLoopSounds() {}

NamesOnLoopSounds::ClipClass NamesOnLoopSounds::isLoop(const std::string&) { return nullptr; }

}  // namespace orvanta::sound
