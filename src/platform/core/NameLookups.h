#pragma once

#include <functional>
#include <string_view>

namespace platform::core {

// Where every look-up of a name that tells its miss (a library's piece, a sound, a scene's
// entity...) says what it looked for, found or not: the kind of name, the file it should
// be found in, and the name, as text. Nobody listens in a run of the game, and then a
// look-up pays one test of a flag; a tool that wants every name play meets installs a
// recorder.
class NameLookups {
public:
    using Recorder = std::function<void(std::string_view kind, std::string_view file, std::string_view name)>;

    // Installs a recorder (empty: none) and answers the one it replaces. It is called on
    // whatever thread looks up, one call at a time.
    static Recorder setRecorder(Recorder recorder);
    // Whether a recorder listens: a look-up that must build its file's name first asks.
    static bool recording();
    static void record(std::string_view kind, std::string_view file, std::string_view name);
};

}  // namespace platform::core
