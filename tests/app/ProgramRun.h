#pragma once

#include <filesystem>
#include <string>

namespace test_app {

// The pelagrin program run as a user runs it, in a child process through the shell: its
// exit status and what it printed.
struct ProgramRun {
    // The exit status; -1 when the program did not exit by itself (a signal ended it).
    int status = -1;
    std::string out;
    std::string err;

    // `options` and `environment` (NAME=value words, set for the child alone) are shell
    // text, quoted by the caller; the output goes through files named after `name` in
    // `folder`. A run given `seconds` is killed when it takes longer (a status of -1 or
    // 137), so that a program that hangs fails its test instead of holding it.
    static ProgramRun of(const std::filesystem::path& folder, const std::string& name, const std::string& options,
                         const std::string& environment = "", int seconds = 0);
};

}  // namespace test_app
