#pragma once

#include <memory>
#include <string>

namespace platform::media {
class Sound;
}

namespace com::kovra::sound {

// Which sound ids the game serves from audio compiled into the program rather than from
// a file. The game installs its table once for the run; until it does, every sound is a
// file.
class CompiledSounds {
public:
    // A maker of a new ready sound.
    using Maker = std::shared_ptr<platform::media::Sound> (*)();
    // The maker for that exact id, or null.
    using Lookup = Maker (*)(const std::string& id);

    CompiledSounds() = delete;

    static void install(Lookup lookup) { lookup_ = lookup; }
    // Null when the id is not compiled in.
    static Maker find(const std::string& id) { return lookup_ == nullptr ? nullptr : lookup_(id); }

private:
    // Like the game's table it points into, it lasts the whole run.
    static inline Lookup lookup_ = nullptr;
};

}  // namespace com::kovra::sound
