#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::io {

// Whole-file reads and writes. A write never leaves a torn file: the bytes go to a
// temporary file beside the target, which is renamed over the target, so a crash at any
// moment leaves the old file or the new one. The syncs to the disk, of the file and then
// of its folder, come after the call, in order, on the storage layer's thread (DiskSync):
// a kill keeps what the call wrote. A power loss before those syncs may cost the last
// writes, and what it leaves depends on the file system: ext4 (with its default options)
// writes a file's bytes before it commits a rename over another file, so the old file or
// the new one comes back; btrfs starts writing them at such a rename and xfs keeps no
// order between the two, so the file may come back empty, which its readers take for
// missing or damaged, never for a value. A file once synced is kept on any of them.
//
// Reads take regular files only: a folder fails with EISDIR, and a pipe, a device or a
// socket with EINVAL, without a byte read, and no read ever waits for a writer.
//
// A save file (a file of the storage folder, AppFolders) is never read or written
// through a symbolic link, nor when its place holds the wrong kind: every read or write
// first sets aside what is on its way (StoragePlaces), so a read finds no file there and
// a write makes a fresh one. A file with other names (a hard link) is read as it is: the
// write replaces it by a rename, which leaves the file the other names share as it was.
// Asking whether it exists moves nothing.
//
// Every operation that fails answers nothing (or false). When the caller passes a
// FileError, the failure is described there and the caller reports it in its own
// words; otherwise the failure is reported through the error hook.
class FileStore {
public:
    // The system's error number (errno) and its text.
    struct FileError {
        int number = 0;
        std::string message;
    };

    // Files the game reads whole are small; anything larger is refused unread.
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 64u * 1024u * 1024u;

    // The steps of a write, in order: the temporary file made, the bytes written to it,
    // the file closed (its sync to the disk comes later: DiskSync), and the rename over
    // the target about to be done. A test may stop a write at any of them.
    enum class WriteStep { TempCreated, DataWritten, TempClosed, Renaming };
    // Called at every step of every write. An error answered (std::errc{} is none) makes
    // the step fail with it, as the system call of that step would have (a full disk, a
    // failing device), and the rename of a failed Renaming is not done. A hook that never
    // returns (a killed process) leaves the file as a crash there would.
    using WriteHook = std::function<std::errc(WriteStep)>;
    static WriteHook setWriteHook(WriteHook hook);

    // Told of every write into the storage folder that fails, whatever its caller makes of
    // the failure: what the program saves there is not kept. The program sets one at
    // start; without one nobody is told beyond the caller.
    using StorageWriteFailed = std::function<void(const std::filesystem::path& path, const FileError& cause)>;
    static StorageWriteFailed setStorageWriteFailed(StorageWriteFailed listener);
    // A write found failed after its call returned (its sync to the disk): reported, and
    // told to the storage folder's listener as a failed write is. On the main thread.
    static void tellLateFailure(const std::filesystem::path& path, const FileError& cause);

    // Whether something is at the path. For a save file, what the read or write that
    // follows would set aside (StoragePlaces) is not there, and nothing is moved. Only
    // what the system says is not there is missing besides: a path it cannot look at (a
    // loop of links, a folder it may not search) counts as there, so that the read that
    // follows reports why.
    static bool exists(const std::filesystem::path& path);

    // Called for a save file between the check of what is on its way and its open, with
    // its path: a test changes the place there, as another program could.
    using PlaceCheckedHook = std::function<void(const std::filesystem::path&)>;
    static PlaceCheckedHook setPlaceCheckedHook(PlaceCheckedHook hook);

    static std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path,
                                                              std::uintmax_t maxBytes = DEFAULT_MAX_BYTES,
                                                              FileError* error = nullptr);
    static std::optional<std::string> readText(const std::filesystem::path& path,
                                               std::uintmax_t maxBytes = DEFAULT_MAX_BYTES, FileError* error = nullptr);
    // The first 4 bytes as a signed big-endian integer; a shorter file is an error.
    static std::optional<std::int32_t> readInt32(const std::filesystem::path& path, FileError* error = nullptr);
    // A regular file opened for reading as the reads above open theirs, for a reader that
    // takes its bytes as it needs them: the descriptor, which the caller closes, with the
    // file's size in `size`; -1 when it cannot be opened, a file larger than maxBytes
    // failing with EFBIG.
    static int openForReading(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t& size,
                              FileError* error = nullptr);

    // Makes the folders that lead to the file at `path`. A failure is that of the call
    // that failed (a read-only folder on the way, say), not the later write's.
    static bool makeFoldersFor(const std::filesystem::path& path, FileError* error = nullptr);

    static bool writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           FileError* error = nullptr);
    static bool writeText(const std::filesystem::path& path, std::string_view text, FileError* error = nullptr);
    static bool writeInt32(const std::filesystem::path& path, std::int32_t value, FileError* error = nullptr);

    // Removes from `folder` (not from its subfolders) the temporary files of writes that
    // a crash or a kill stopped before their rename: regular files named as the writes
    // name them ("." + the file's name + ".tmp-" + six letters or digits), nothing else.
    static void removeLeftoverTemporaries(const std::filesystem::path& folder);

private:
    static bool fail(const std::filesystem::path& path, const char* action, FileError value, FileError* error);
    // A failed write: the storage folder's listener hears of it, then the caller.
    static bool failWrite(const std::filesystem::path& path, FileError value, FileError* error);
};

}  // namespace platform::io
