#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

namespace test_support {

// The disk under the storage layer's syncs (DiskSync) while it lives, as a test scripts
// it: each sync is recorded once done, in order, with the thread that asked. It may take
// its time, fail the syncs of a path (a file's, or a folder's: the entry of every file
// renamed into it), or hold those of a path until the test lets them go (or, should the
// test fail, for half a minute). In a child made by fork() it holds nothing: the child has
// only its copy of the test. It lets everything go before it goes and settles the syncs
// asked meanwhile, failing the test when they do not finish within SETTLE_BOUND.
class ScriptedDisk {
public:
    struct Synced {
        std::filesystem::path path;
        std::thread::id thread;
    };

    ScriptedDisk();
    ~ScriptedDisk();
    ScriptedDisk(const ScriptedDisk&) = delete;
    ScriptedDisk& operator=(const ScriptedDisk&) = delete;

    void slow(std::chrono::milliseconds delay) { delay_ = delay; }
    void fail(const std::filesystem::path& path) { failing_ = path; }
    void hold(const std::filesystem::path& path);
    void release(const std::filesystem::path& path);
    // The path whose sync waits at its hold now; empty when none does.
    std::filesystem::path holding() const;
    std::vector<Synced> synced() const;
    std::vector<std::filesystem::path> paths() const;

private:
    std::errc sync(const std::filesystem::path& path);

    const pid_t parent_;
    std::chrono::milliseconds delay_{0};
    std::filesystem::path failing_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::set<std::filesystem::path> held_;
    std::filesystem::path holding_;
    std::vector<Synced> synced_;
};

// Asks until `done` says so, up to 10 s.
bool eventually(const std::function<bool()>& done);

// How long a test gives the syncs it asked for to finish: the slowest scripted disk of a
// test, with the real syncs under it, takes a fraction of it on two busy cores, and a
// queue that never finishes fails the test within it, far below the suites' time limits.
constexpr std::chrono::seconds SETTLE_BOUND{5};

// DiskSync::settle(SETTLE_BOUND): whether every sync asked so far finished, their
// failures told. A test checks it.
[[nodiscard]] bool syncsSettled();

}  // namespace test_support
