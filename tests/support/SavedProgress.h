#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// What a shell command prints.
std::string commandOutput(const std::string& command);

// The level index in a storage folder's "level" file: four bytes, big-endian; -1 when
// there is none.
int savedLevelIndex(const std::filesystem::path& storage);

// What the sqlite3 tool prints for `sql` on a storage folder's progress database.
std::string queryProgress(const std::filesystem::path& storage, const std::string& sql);

}  // namespace test_support
