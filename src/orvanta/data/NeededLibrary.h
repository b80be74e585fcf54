#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvanta::data {

// A library file that a screen or a scene cannot do without. One that cannot be loaded
// is told to the person running the program, quiet run or not (see DamageNotice): a
// screen left black or a scene that never opens says nothing by itself.
class NeededLibrary {
public:
    using Callback = std::function<void()>;

    NeededLibrary() = delete;

    // Loads the library at `file` under `id` (per state when `isForState`). Once it is in,
    // `loaded` runs; when it cannot be loaded, the loss is told and `failed` runs, if given.
    // `loss` begins the line, the file and why follow: "the game cannot be played: the
    // title's library" gives "... the title's library <file> cannot be loaded (<why>)".
    static void load(const std::string& id, const std::string& file, const std::string& loss, Callback loaded,
                     Callback failed = nullptr, bool isForState = true);
    // Tells that the library registered under `id`, from `file`, could not be loaded.
    static void tellLost(const std::string& id, std::string_view file, std::string_view loss);
};

}  // namespace orvanta::data
