/*
 * Starts a program with posix_spawn, then polls it with waitpid until it ends or its time is up.
 * Its standard error goes to a file that is read back after the wait, so a killed run still yields
 * what it wrote. When nothing could be started, the outcome keeps its defaults.
 */
#include "ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace tools::sweep {

namespace {
constexpr std::chrono::milliseconds POLL{20};

// An exit with code 3 gives status 3 and signal 0; an end by SIGSEGV leaves status at -1 and sets
// the signal.
void recordEnd(int waited, ChildRun::Outcome& outcome) {
    if (WIFEXITED(waited)) outcome.status = WEXITSTATUS(waited);
    if (WIFSIGNALED(waited)) outcome.signal = WTERMSIG(waited);
}
}  // namespace

ChildRun::Outcome ChildRun::run(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                                const std::filesystem::path& errorFile) {
    Outcome outcome;
    if (arguments.empty()) return outcome;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument array must end in a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv.front(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return outcome;
    outcome.started = true;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int waited = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &waited, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timedOut = true;
            kill(child, SIGKILL);
            // Waits without WNOHANG, so the killed child is reaped and leaves no zombie.
            waitpid(child, &waited, 0);
            break;
        }
        std::this_thread::sleep_for(POLL);
    }
    // After a timeout status stays -1 and signal 0: the SIGKILL shows only as `timedOut`.
    if (!outcome.timedOut && ended == child) recordEnd(waited, outcome);
    std::ifstream in(errorFile, std::ios::binary);
    outcome.standardError.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

}  // namespace tools::sweep
