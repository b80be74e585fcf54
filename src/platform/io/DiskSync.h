#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>

namespace platform::io {

// Brings to the disk what the storage layer has written, on a thread of its own, so that
// no caller (the main thread, in the middle of a frame) waits for the disk: another
// program syncing a large file makes a sync take seconds.
//
// The writes themselves are done by their callers and are there for every reader when
// the call returns, and a killed program keeps them; only a power loss can take what has
// not been synced yet. The syncs are done one after the other, in the order they were
// asked for: a file's bytes, then its folder's entry (the rename), then the next.
//
// A sync that fails is reported and told as a failed write of that file is
// (FileStore::setStorageWriteFailed), on the caller's thread: by the next save that asks
// for a sync, or by settle() (the program's stop). Where the thread cannot start, the
// syncs are done by the caller. Ask from the main thread.
class DiskSync {
public:
    DiskSync() = delete;

    // A file renamed into place whose bytes are still to be synced, through `descriptor`
    // (taken over and closed here), then its folder.
    static void fileWritten(const std::filesystem::path& file, int descriptor);
    // Commits of the database at `file` written to its log without a sync: the log is
    // taken into the file (a checkpoint on a connection of this thread's own, which syncs
    // both). A database that is not there is left alone.
    static void databaseCommitted(const std::filesystem::path& file);

    // Waits up to `bound` for every sync asked for so far, then tells the failures known.
    // Answers whether nothing is pending any more.
    static bool settle(std::chrono::milliseconds bound);

    // Called on the syncing thread before every sync with the path synced (a file, a
    // folder, a database): a test makes the disk slow there, or fails the sync with the
    // error answered (std::errc{} is none). Null: none.
    using SyncHook = std::function<std::errc(const std::filesystem::path&)>;
    static SyncHook setSyncHook(SyncHook hook);
};

}  // namespace platform::io
