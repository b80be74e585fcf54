#pragma once

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace platform::io {

// The files the database engine keeps beside a database file, each named by the file's
// path and a suffix: the rollback journal (what undoes a commit a crash cut short), the
// write-ahead log (the latest commits, not yet taken into the file) and the log's index
// (shared memory of the connections, rebuilt from the log whenever it is missing).
class SqliteCompanionFiles {
public:
    SqliteCompanionFiles() = delete;

    static constexpr std::string_view JOURNAL = "-journal";
    static constexpr std::string_view LOG = "-wal";
    static constexpr std::string_view LOG_INDEX = "-shm";
    // The engine keeps room for the longest of them after the file's path.
    static constexpr std::size_t LONGEST_SUFFIX = std::max({JOURNAL.size(), LOG.size(), LOG_INDEX.size()});

    static std::filesystem::path journal(const std::filesystem::path& database);
    static std::filesystem::path log(const std::filesystem::path& database);
    static std::filesystem::path logIndex(const std::filesystem::path& database);
};

}  // namespace platform::io
