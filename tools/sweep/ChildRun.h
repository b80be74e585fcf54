#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tools::sweep {

// One run of a program as a child process, its standard output dropped and its standard
// error kept, stopped (killed) when it outlives its time.
class ChildRun {
public:
    struct Outcome {
        bool started = false;
        bool timedOut = false;
        // The exit status; -1 when it did not exit by itself.
        int status = -1;
        // The signal that ended it; 0 for none.
        int signal = 0;
        std::string standardError;
    };

    ChildRun() = delete;

    // `arguments` from the program's path on, passed as they are (no shell reads them);
    // standard error is written to `errorFile` on the way.
    static Outcome run(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                       const std::filesystem::path& errorFile);
};

}  // namespace tools::sweep
