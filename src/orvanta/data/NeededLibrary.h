#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {

// A library file that a screen or a scene cannot do without. One that cannot be loaded
// is told to the person running the program, quiet run or not (see DamageNotice), and
// the caller says what happens then: a screen left black or a scene that never opens
// says nothing by itself, and leaves the player no way out.
class NeededLibrary {
public:
    using Callback = std::function<void()>;
    // How long the library is kept: released with the state that loads it, or for the run.
    enum class Keep { WithTheState, ForTheRun };

    NeededLibrary() = delete;

    // Loads the library at `file` under `id`, kept as `keep` says. Once it is in,
    // `loaded` runs; when it cannot be loaded, `loss` is told of the file (as a library
    // that cannot be loaded) and `lost` runs in place of `loaded`: a popup built with
    // what it has, or a screen's end with its library lost (GameState::hasLostLibrary),
    // from which the shell leads the player on.
    static void load(const std::string& id, const std::string& file, const DamageNotice::Loss& loss, Callback loaded,
                     Callback lost, Keep keep = Keep::WithTheState);
    // Loads a library that the caller goes on without: when it cannot be loaded, `loss`
    // is told, and `next` runs all the same, as it does once the library is in.
    static void loadOrGoOnWithout(const std::string& id, const std::string& file, const DamageNotice::Loss& loss,
                                  Callback next, Keep keep = Keep::WithTheState);
    // Tells `loss` of the library registered under `id`, from `file`, that could not be
    // loaded, with the registry's reason.
    static void tellLost(const std::string& id, std::string_view file, DamageNotice::Loss loss);
};

}  // namespace orvanta::data
