/*
 * Runs the program through one shell command line, waits for it to end, then reads its two output
 * streams back from files.
 */
#include "app/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace test_app {
namespace {
// A file that cannot be opened reads as an empty string.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

ProgramRun ProgramRun::of(const std::filesystem::path& folder, const std::string& name, const std::string& options,
                          const std::string& environment, int seconds) {
    const auto outFile = folder / (name + "-out.txt");
    const auto errFile = folder / (name + "-err.txt");
    const std::string limit = seconds > 0 ? "timeout -s KILL " + std::to_string(seconds) + " " : "";
    // With an empty environment, env simply runs the program; each redirection empties what an
    // earlier run of the same name left.
    const std::string command = limit + "env " + environment + " \"" + PELAGRIN_PROGRAM + "\" " + options + " > \"" +
                                outFile.string() + "\" 2> \"" + errFile.string() + "\"";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // A wait status, not the exit code itself: on Linux an exit with 2 arrives as 512.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fileBytes(outFile);
    run.err = fileBytes(errFile);
    return run;
}

}  // namespace test_app
