#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform::io {

// The storage layer's ordered queue of syncs: the work that brings to the disk what its
// askers have written, done on a thread of its own so that no asker (the main thread, in
// the middle of a frame) waits for the disk: another program syncing a large file makes
// a sync take seconds.
//
// The writes themselves are done by the askers and are there for every reader when they
// return, and a killed program keeps them; only a power loss can take what has not been
// synced yet. The jobs are done one after the other, in the order they were asked for.
// A job that fails answers the failure, and the asker's teller is told of it on the
// asker's thread: by the next ask, or by settle() (the program's stop).
//
// The thread only syncs: it runs no code of the database engine and holds no lock across
// a sync, so a fork() never waits for the disk. A child made by fork() (which should start
// no thread of its own) and a process where the thread cannot start do each job at once,
// on the asker's thread; a child leaves the parent's jobs and failures to the parent. Ask
// from the main thread.
class DiskSync {
public:
    DiskSync() = delete;

    struct Failure {
        std::filesystem::path path;
        int number = 0;  // the system's error number (errno)
        std::string message;
    };
    struct Job {
        // What the job brings to the disk: named when a stop's bound passes before it.
        std::filesystem::path keeps;
        // On the queue's thread: the sync, and its failure if any.
        std::function<std::optional<Failure>()> sync;
        // On the asker's thread, of the failure sync answered.
        std::function<void(const Failure&)> tell;
        // A job of the same `keeps` that still waits does this one's work too (the syncs
        // of one file's later writes).
        bool coveredByWaiting = false;
    };
    static void ask(Job job);

    // The disk's sync of the open `descriptor` of `path` (a file or a folder), for a job:
    // 0, or the system's error number.
    static int sync(int descriptor, const std::filesystem::path& path);

    // Waits up to `bound` for every job asked for so far, then tells the failures known.
    // Answers whether nothing is pending any more.
    static bool settle(std::chrono::milliseconds bound);
    // What the jobs not done yet keep, in their order.
    static std::vector<std::filesystem::path> pending();

    // Called before every sync (sync()) with the path synced: a test makes the disk slow
    // there, or fails the sync with the error answered (std::errc{} is none). Null: none.
    using SyncHook = std::function<std::errc(const std::filesystem::path&)>;
    static SyncHook setSyncHook(SyncHook hook);
};

}  // namespace platform::io
