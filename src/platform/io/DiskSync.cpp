#include "platform/io/DiskSync.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/core/Singletons.h"
#include "platform/core/ThreadStart.h"

namespace platform::io {
namespace {

namespace fs = std::filesystem;

// How long a test's reset waits for the syncs of the test before it: a disk made slow on
// purpose takes a fraction of it.
constexpr auto RESET_BOUND = std::chrono::seconds(30);

struct Told {
    DiskSync::Failure failure;
    std::function<void(const DiskSync::Failure&)> tell;
};

// The state the askers and the thread share; never destroyed, as the thread may still be
// syncing while the program's statics go. The mutex is held for moments only, never
// across a sync or a hook.
struct Shared {
    std::mutex mutex;
    // Made again in a child made by fork(): the parent's thread may have been waiting on it.
    std::condition_variable* changed = new std::condition_variable();
    std::deque<DiskSync::Job> jobs;
    // What the job under way keeps; empty when none is.
    fs::path running;
    // Jobs asked for and jobs finished, for settle() to wait on.
    std::uint64_t asked = 0;
    std::uint64_t finished = 0;
    std::vector<Told> failures;
    DiskSync::SyncHook hook;
    bool started = false;
    bool startFailed = false;
    // A child made by fork() never starts the thread, whatever a reset says.
    bool forked = false;
};

Shared& shared() {
    static auto* const state = new Shared();
    return *state;
}

// The hook's error for the path, or 0; asked without the lock held, as it may sleep.
int hookFailure(const fs::path& path) {
    DiskSync::SyncHook hook;
    {
        const std::lock_guard lock(shared().mutex);
        hook = shared().hook;
    }
    return hook ? static_cast<int>(hook(path)) : 0;
}

[[noreturn]] void work() {
    Shared& state = shared();
    std::unique_lock lock(state.mutex);
    while (true) {
        state.changed->wait(lock, [&] { return !state.jobs.empty(); });
        DiskSync::Job job = std::move(state.jobs.front());
        state.jobs.pop_front();
        state.running = job.keeps;
        lock.unlock();
        std::optional<DiskSync::Failure> failure = job.sync();
        lock.lock();
        if (failure) state.failures.push_back({std::move(*failure), std::move(job.tell)});
        state.running.clear();
        ++state.finished;
        state.changed->notify_all();
    }
}

// Tells the failures known, on the asker's thread.
void tellFailures() {
    std::vector<Told> failures;
    {
        const std::lock_guard lock(shared().mutex);
        failures = std::exchange(shared().failures, {});
    }
    for (const Told& told : failures) told.tell(told.failure);
}

// A child made by fork() has the forking thread alone. The lock is held across the fork
// so that the child's copy of the state is whole; the thread holds it for moments only.
void forkPrepare() { shared().mutex.lock(); }
void forkParent() { shared().mutex.unlock(); }
void forkChild() {
    Shared& state = shared();
    state.changed = new std::condition_variable();
    state.started = false;
    state.forked = true;
    state.jobs.clear();
    state.running.clear();
    state.asked = state.finished = 0;
    state.failures.clear();
    state.mutex.unlock();
}

// Under the lock.
void startThread(Shared& state) {
    static const bool forkHandled = ::pthread_atfork(forkPrepare, forkParent, forkChild) == 0;
    (void)forkHandled;
    try {
        // The thread lives as long as the process and is never joined: the stop waits for
        // what it syncs, as long as it may (settle), and what is still under way at the
        // exit the system finishes.
        core::ThreadStart::start([] { work(); }).detach();
        state.started = true;
    } catch (const std::exception&) {
        state.startFailed = true;
    }
}

// Waits up to `bound` for every job asked for so far; answers whether they finished.
bool waitFor(std::chrono::milliseconds bound) {
    Shared& state = shared();
    std::unique_lock lock(state.mutex);
    const std::uint64_t target = state.asked;
    return state.changed->wait_for(lock, bound, [&] { return state.finished >= target; });
}

// A test's syncs never run into the next test, nor its hook or its failures. The reset
// waits until no job is left to run, not for the count settle() waits on: a test checks
// its own settle with a short bound, and a count that never comes fails that test within
// its bound rather than holding up every test after it for the reset's.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    {
        Shared& state = shared();
        std::unique_lock lock(state.mutex);
        state.changed->wait_for(lock, RESET_BOUND, [&] { return state.jobs.empty() && state.running.empty(); });
    }
    const std::lock_guard lock(shared().mutex);
    shared().failures.clear();
    shared().hook = nullptr;
    shared().startFailed = false;
});

}  // namespace

void DiskSync::ask(Job job) {
    // A test's queue of events, or a tick's, holds nothing of the storage layer's: what
    // failed meanwhile is told by the next ask, or by settle().
    tellFailures();
    Shared& state = shared();
    {
        const std::lock_guard lock(state.mutex);
        if (!state.started && !state.startFailed && !state.forked) startThread(state);
        if (state.started) {
            const bool covered = job.coveredByWaiting && std::ranges::any_of(state.jobs, [&](const Job& waiting) {
                                     return waiting.coveredByWaiting && waiting.keeps == job.keeps;
                                 });
            if (covered) return;
            ++state.asked;
            state.jobs.push_back(std::move(job));
            state.changed->notify_all();
            return;
        }
    }
    // Without the thread the asker waits for the disk, as it always did.
    if (std::optional<Failure> failure = job.sync()) job.tell(*failure);
}

int DiskSync::sync(int descriptor, const fs::path& path) {
    if (const int number = hookFailure(path)) return number;
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

bool DiskSync::settle(std::chrono::milliseconds bound) {
    const bool settled = waitFor(bound);
    tellFailures();
    return settled;
}

std::vector<fs::path> DiskSync::pending() {
    const std::lock_guard lock(shared().mutex);
    std::vector<fs::path> keeps;
    if (!shared().running.empty()) keeps.push_back(shared().running);
    for (const Job& job : shared().jobs) keeps.push_back(job.keeps);
    return keeps;
}

DiskSync::SyncHook DiskSync::setSyncHook(SyncHook hook) {
    const std::lock_guard lock(shared().mutex);
    return std::exchange(shared().hook, std::move(hook));
}

}  // namespace platform::io
