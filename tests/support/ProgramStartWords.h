#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"

namespace test_support {

// The program started as its command line starts it, from the words a user would type
// ("--headless", "--app", DIR, ...), with what the test puts in place of the program's
// own. A command line the program refuses fails the test and starts nothing.
inline app::ProgramStart startProgram(const std::vector<std::string>& words, app::ProgramSetup::StandIns standIns) {
    std::string error;
    const auto options = app::CommandLine::parse(words, error);
    if (!options) {
        ADD_FAILURE() << "the command line is refused: " << error;
        return {nullptr, error, 2};
    }
    return app::ProgramSetup::start(*options, std::move(standIns));
}

}  // namespace test_support
