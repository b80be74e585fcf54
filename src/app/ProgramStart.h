#pragma once

#include <memory>
#include <string>

#include "app/RunningProgram.h"

namespace app {

// What a start answers: the game running, or why it cannot run and the status the
// program ends with.
struct ProgramStart {
    // Null when the start stopped: nothing opened then.
    std::unique_ptr<RunningProgram> program;
    std::string why;
    int status = 0;
};

}  // namespace app
