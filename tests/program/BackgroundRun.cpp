/*
 * Starts the program under test with posix_spawn and later signals it, waits for it or kills it.
 * The methods share the process id: it is positive while a child is still to be collected, and -1
 * after a failed start or once the child has been waited for, which turns later calls into no-ops.
 */
#include "program/BackgroundRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string_view>
#include <thread>

extern char** environ;

namespace test_program {

BackgroundRun::BackgroundRun(const std::vector<std::string>& options, const std::filesystem::path& output,
                             const std::vector<std::string>& environment) {
    std::vector<std::string> words{PELAGRIN_PROGRAM};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> arguments;
    // Pointers are taken only once the list is complete, since a growing vector would move the
    // strings.
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> environmentOfRun;
    for (std::string& variable : variables) environmentOfRun.push_back(variable.data());
    // A variable of the caller's stands alone, not beside the same name inherited.
    const auto setHere = [&variables](std::string_view inherited) {
        return std::ranges::any_of(variables, [inherited](const std::string& variable) {
            const std::size_t name = variable.find('=');
            // Comparing up to and including '=' keeps names apart: HOME= does not match HOMEPAGE=.
            return inherited.substr(0, name + 1) == std::string_view(variable).substr(0, name + 1);
        });
    };
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!setHere(*variable)) environmentOfRun.push_back(*variable);
    }
    environmentOfRun.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // Each stream opens the file for itself with its own offset, so appending keeps them from
    // overwriting each other.
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        ::posix_spawn_file_actions_addopen(&actions, descriptor, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    }
    if (::posix_spawn(&pid_, arguments[0], &actions, nullptr, arguments.data(), environmentOfRun.data()) != 0) {
        pid_ = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
}

void BackgroundRun::stop() const { signal(SIGSTOP); }

void BackgroundRun::signal(int number) const {
    // An id of -1 would send the signal to every process the user may signal.
    if (pid_ > 0) ::kill(pid_, number);
}

std::optional<int> BackgroundRun::exitStatus(std::chrono::seconds bound) {
    if (pid_ <= 0) return std::nullopt;
    for (const auto deadline = std::chrono::steady_clock::now() + bound;;) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once collected, the id may be given to another process, so it is forgotten at once.
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
    return std::nullopt;
}

// SIGKILL ends a stopped run too, and the wait then leaves no zombie.
void BackgroundRun::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace test_program
