#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::io {

// Moves a file that cannot be used out of the way, keeping it for a person to look at,
// so that what is written in its place never replaces it. The new name is the old one
// with ".unreadable", then ".unreadable-2", "-3", ...: an earlier one is never
// overwritten.
class FileAside {
public:
    static constexpr const char* SUFFIX = ".unreadable";

    // The new path; nothing when no free name was found or the rename failed (failure
    // says why).
    static std::optional<std::filesystem::path> move(const std::filesystem::path& file, std::error_code& failure);

    // For a database file just moved from `file` to `aside`: its write-ahead log and its
    // journal follow it, under the new name, and the log's index (rebuilt from the log) is
    // removed. The log holds the file's latest commits and the journal what undoes a
    // commit a crash cut short: neither is to be taken for a fresh file's in its place.
    static void moveDatabaseLogAlong(const std::filesystem::path& file, const std::filesystem::path& aside);
};

}  // namespace platform::io
