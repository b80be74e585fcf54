#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_program {

// The program run in the background as a user runs it, its standard output and error
// appended to one file, killed when the test is done with it (or is left by a failed
// assertion).
class BackgroundRun {
public:
    // `environment`: NAME=value words the run has besides this process's environment.
    BackgroundRun(const std::vector<std::string>& options, const std::filesystem::path& output,
                  const std::vector<std::string>& environment = {});
    ~BackgroundRun() { kill(); }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool started() const { return pid_ > 0; }
    // Holds the run still where it is.
    void stop() const;
    void signal(int number) const;
    // The status the run exits with once it ends by itself, waited for up to `bound`;
    // nothing when a signal ended it, or when it was still running then (killed).
    std::optional<int> exitStatus(std::chrono::seconds bound);
    void kill();

private:
    pid_t pid_ = -1;
};

}  // namespace test_program
