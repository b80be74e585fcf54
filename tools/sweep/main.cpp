// names_sweep: every name the scripted playthrough looks up (each look-up that tells its
// miss says what it looked for to a recorder), then, for each, the program's run of the
// script on a copy of the application folder with that name taken out of its file, and
// what the run said: told (a line naming the file and the name, and status 3 or the game
// finished), told but stuck, silent, crash or hang. Prints the counts and every case not
// told. With --sample, one name of each kind, and a status of 1 unless every one is told.
//
//   names_sweep [--sample] [--jobs N] [--time-limit S] [--app DIR] [--program FILE]
//               [--touches FILE] [--frames N]

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "NamesSweep.h"
#include "app/OptionTable.h"
#include "platform/core/UsableCores.h"

int main(int argc, char** argv) {
    tools::sweep::NamesSweep::Options options;
    std::string application = PELAGRIN_DEMO_APP;
    std::string program = PELAGRIN_PROGRAM;
    std::string touches = PELAGRIN_TOUCHES;
    options.frames = PELAGRIN_TOUCHES_FRAMES;
    options.jobs = platform::core::usableCores();
    // A damaged run that takes this long has stopped moving: the whole script takes a few
    // seconds on one core.
    options.timeLimitSeconds = 300;

    app::OptionTable table;
    table.add({"--sample"}, "", app::OptionTable::set(options.sample));
    table.add({"--jobs"}, "N", app::OptionTable::number(options.jobs, 1, 256, "--jobs takes a whole number"));
    table.add({"--time-limit"}, "S",
              app::OptionTable::number(options.timeLimitSeconds, 1, 86400, "--time-limit takes a whole number"));
    table.add({"--app"}, "DIR", app::OptionTable::text(application, "--app takes a folder"));
    table.add({"--program"}, "FILE", app::OptionTable::text(program, "--program takes a file"));
    table.add({"--touches"}, "FILE", app::OptionTable::text(touches, "--touches takes a file"));
    table.add(
        {"--frames"}, "N",
        app::OptionTable::number(options.frames, 1, std::numeric_limits<int>::max(), "--frames takes a whole number"));
    if (std::string error; !table.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "names_sweep: %s\n%s", error.c_str(), table.usage("names_sweep", 100).c_str());
        return 2;
    }
    options.application = application;
    options.program = program;
    options.touches = touches;
    return tools::sweep::NamesSweep(options).run(stdout);
}
