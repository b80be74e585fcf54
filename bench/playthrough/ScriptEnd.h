#pragma once

#include <string>

namespace playthrough {

// How a run of the whole touch script ended. It reached its end when every named touch
// found its target, the game was completed and the run ends on the title: a run that did
// not played some other session, and its goals are not measured.
struct ScriptEnd {
    int missedTargets = 0;
    bool completed = false;
    // The screen the run ends on ("" for none), and the title's, where a completed game
    // leads back to.
    std::string ending;
    std::string title;

    bool reached() const;
    // "script: reached its end", or what kept it from it.
    std::string line() const;
};

}  // namespace playthrough
