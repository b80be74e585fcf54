#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/DemoSound.h"

namespace tools::content {

// The demo game's sound files: footsteps, button and item effects, the harbour's
// effects and ambient loops, and the menu music, all synthesised here and encoded to
// MP3. Also the manifest "sounds/fx/data" that tells the player which of them live in
// "sounds/fx/" (the others are in "sounds/fx2/"). Names the program plays from its
// compiled-in clips have no file here.
class DemoSounds {
public:
    explicit DemoSounds(std::filesystem::path output);

    // Every sound, made afresh from its seed.
    static std::vector<DemoSound> synthesise();
    static std::optional<std::vector<std::uint8_t>> encode(const DemoSound& sound, std::string& error);
    // The manifest's text: "name.mp3" entries joined by "," with no line end.
    static std::string manifest(const std::vector<DemoSound>& sounds);

    // Answers false, with the reason in `error`, when a file could not be made or written.
    bool writeAll(std::string& error);

private:
    std::filesystem::path output_;
};

}  // namespace tools::content
