#include "platform/io/DiskSync.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Singletons.h"
#include "platform/core/ThreadStart.h"
#include "platform/io/FileStore.h"
#include "platform/io/SqliteDatabase.h"

namespace platform::io {
namespace {

namespace fs = std::filesystem;

// How long a test's reset waits for the syncs of the test before it: a disk made slow on
// purpose takes a fraction of it.
constexpr auto RESET_BOUND = std::chrono::seconds(30);

struct Job {
    enum class Kind { File, Database };
    Kind kind = Kind::File;
    fs::path path;
    int descriptor = -1;
};

struct Failure {
    fs::path path;
    FileStore::FileError cause;
};

// The state the callers and the thread share; never destroyed, as the thread may still
// be syncing while the program's statics go.
struct Shared {
    std::mutex mutex;
    // Held by the thread while it syncs: a fork() waits for it, so that the child never
    // starts with a lock the thread took in the system's or the engine's code.
    std::mutex syncing;
    // Made again in a child made by fork(): the parent's thread may have been waiting on it.
    std::condition_variable* changed = new std::condition_variable();
    std::deque<Job> jobs;
    // Jobs asked for and jobs finished, for settle() to wait on.
    std::uint64_t asked = 0;
    std::uint64_t finished = 0;
    std::vector<Failure> failures;
    DiskSync::SyncHook hook;
    bool started = false;
    bool startFailed = false;
    // Let go of, never joined, in a child made by fork(), which has no such thread.
    std::jthread* thread = nullptr;
};

Shared& shared() {
    static auto* const state = new Shared();
    return *state;
}

FileStore::FileError systemError(int number) { return {number, std::strerror(number)}; }

// The hook's error for the path, or 0; asked without the lock held, as it may sleep.
int hookFailure(const fs::path& path) {
    DiskSync::SyncHook hook;
    {
        const std::lock_guard lock(shared().mutex);
        hook = shared().hook;
    }
    return hook ? static_cast<int>(hook(path)) : 0;
}

std::optional<Failure> syncFile(const Job& job) {
    int number = hookFailure(job.path);
    if (number == 0 && ::fsync(job.descriptor) != 0) number = errno;
    ::close(job.descriptor);
    if (number != 0) return Failure{job.path, systemError(number)};
    // The rename reaches the disk with the folder's entry.
    const fs::path folder = job.path.has_parent_path() ? job.path.parent_path() : fs::path(".");
    number = hookFailure(folder);
    if (number == 0) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that cannot be opened any more (removed since) has nothing to keep.
        if (dir >= 0) {
            if (::fsync(dir) != 0) number = errno;
            ::close(dir);
        }
    }
    if (number != 0) return Failure{job.path, systemError(number)};
    return std::nullopt;
}

std::optional<Failure> checkpoint(const Job& job) {
    if (const int number = hookFailure(job.path)) return Failure{job.path, systemError(number)};
    SqliteDatabase database;
    // A file set aside or removed since has nothing of ours to keep; nothing is made.
    if (!database.open(job.path, SqliteDatabase::Access::Existing)) return std::nullopt;
    // Passive: the game's connection is never held up; what it commits meanwhile comes
    // with the checkpoint its commit asked for.
    if (database.exec("PRAGMA wal_checkpoint(PASSIVE)") || database.error().isBusy()) return std::nullopt;
    // The engine's words: the system's number it keeps may be of an earlier call.
    const int number = database.systemError();
    return Failure{job.path, {number != 0 ? number : EIO, database.error().message}};
}

std::optional<Failure> run(const Job& job) { return job.kind == Job::Kind::File ? syncFile(job) : checkpoint(job); }

// The thread lives as long as the process: the state it shares is never destroyed.
[[noreturn]] void work() {
    Shared& state = shared();
    std::unique_lock lock(state.mutex);
    while (true) {
        state.changed->wait(lock, [&] { return !state.jobs.empty(); });
        const Job job = std::move(state.jobs.front());
        state.jobs.pop_front();
        lock.unlock();
        std::optional<Failure> failure;
        {
            const std::lock_guard busy(state.syncing);
            failure = run(job);
        }
        lock.lock();
        if (failure) state.failures.push_back(std::move(*failure));
        ++state.finished;
        state.changed->notify_all();
    }
}

// Tells the failures known, on the main thread.
void tellFailures() {
    std::vector<Failure> failures;
    {
        const std::lock_guard lock(shared().mutex);
        failures = std::exchange(shared().failures, {});
    }
    for (const Failure& failure : failures) FileStore::tellLateFailure(failure.path, failure.cause);
}

// A child made by fork() has the caller's thread alone, and a process forked from one with
// threads should start none of its own: it syncs what it writes itself, and the parent's
// syncs stay the parent's. The locks are held across
// the fork, after the sync under way, so that the child's copies are free.
void forkPrepare() {
    shared().syncing.lock();
    shared().mutex.lock();
}
void forkParent() {
    shared().mutex.unlock();
    shared().syncing.unlock();
}
void forkChild() {
    Shared& state = shared();
    state.thread = nullptr;
    state.changed = new std::condition_variable();
    state.started = false;
    state.startFailed = true;
    state.jobs.clear();
    state.asked = state.finished = 0;
    state.failures.clear();
    state.mutex.unlock();
    state.syncing.unlock();
}

// Under the lock.
void startThread(Shared& state) {
    static const bool forkHandled = ::pthread_atfork(forkPrepare, forkParent, forkChild) == 0;
    (void)forkHandled;
    try {
        state.thread = new std::jthread(core::ThreadStart::start([] { work(); }));
        state.started = true;
    } catch (const std::exception&) {
        state.startFailed = true;
    }
}

void ask(Job job) {
    // A test's queue of events, or a tick's, holds nothing of the storage layer's: what
    // failed meanwhile is told by the next save, or by settle().
    tellFailures();
    Shared& state = shared();
    {
        std::unique_lock lock(state.mutex);
        if (!state.started && !state.startFailed) startThread(state);
        if (state.started) {
            // A database's checkpoint still waiting covers this commit too.
            const bool covered = job.kind == Job::Kind::Database && std::ranges::any_of(state.jobs, [&](const Job& j) {
                                     return j.kind == Job::Kind::Database && j.path == job.path;
                                 });
            if (covered) return;
            ++state.asked;
            state.jobs.push_back(std::move(job));
            state.changed->notify_all();
            return;
        }
    }
    // Without the thread the caller waits for the disk, as it always did.
    if (std::optional<Failure> failure = run(job)) FileStore::tellLateFailure(failure->path, failure->cause);
}

// Waits up to `bound` for every job asked for so far; answers whether they finished.
bool waitFor(std::chrono::milliseconds bound) {
    Shared& state = shared();
    std::unique_lock lock(state.mutex);
    const std::uint64_t target = state.asked;
    return state.changed->wait_for(lock, bound, [&] { return state.finished >= target; });
}

// A test's syncs never run into the next test, nor its hook or its failures.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(RESET_BOUND));
    const std::lock_guard lock(shared().mutex);
    shared().failures.clear();
    shared().hook = nullptr;
    shared().startFailed = false;
});

}  // namespace

void DiskSync::fileWritten(const fs::path& file, int descriptor) { ask(Job{Job::Kind::File, file, descriptor}); }

void DiskSync::databaseCommitted(const fs::path& file) { ask(Job{Job::Kind::Database, file, -1}); }

bool DiskSync::settle(std::chrono::milliseconds bound) {
    const bool settled = waitFor(bound);
    tellFailures();
    return settled;
}

DiskSync::SyncHook DiskSync::setSyncHook(SyncHook hook) {
    const std::lock_guard lock(shared().mutex);
    return std::exchange(shared().hook, std::move(hook));
}

}  // namespace platform::io
