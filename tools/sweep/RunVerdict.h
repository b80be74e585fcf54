#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ChildRun.h"

namespace tools::sweep {

// What a damaged run of the script says of the name taken out.
enum class Verdict {
    // A line names the file and the name, and the run ends with the status that says the
    // game cannot be played (3; 2 when its start refused) or the game was finished.
    Told,
    // Told, but the run ends as a playable game (0) that was not finished: a weight the
    // line does not hold to.
    ToldButStuck,
    // No line names them.
    Silent,
    // Ended by a signal, with a sanitizer's report, or with a status the program never
    // gives.
    Crash,
    // Still running at its time limit.
    Hang,
    // The sweep found the name nowhere to take it out of: nothing was run.
    NotTakenOut,
};

class RunVerdict {
public:
    // Whether a file a line names (a full path) is one of the damaged game's that refers
    // to the name: a scene that meets a shared piece first tells it as its own file's.
    using RefersTo = std::function<bool(std::string_view path)>;

    RunVerdict() = delete;

    // `files`: the full paths the look-up and the edit name in the damaged copy; `name`
    // told as it was looked for or as the damaged file spells it.
    static Verdict of(const ChildRun::Outcome& outcome, bool finished, const std::vector<std::string>& files,
                      std::string_view name, const RefersTo& refersTo = {});
    // Whether a line of `standardError` names `name` (or its damaged spelling) and one of
    // `files`, or another file `refersTo` accepts, each whole.
    static bool tells(std::string_view standardError, const std::vector<std::string>& files, std::string_view name,
                      const RefersTo& refersTo = {});
    static std::string_view nameOf(Verdict verdict);
};

}  // namespace tools::sweep
