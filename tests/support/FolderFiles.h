#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// What a test looks at in a folder the game wrote, links never followed where they stand
// in it: the tests that put someone else's files behind links check that the game neither
// changed those files nor took their bytes in.

// The bytes of a file, read through whatever it is; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path& file);

// When the file was last changed (a link's own time, not its target's).
std::timespec modifiedAt(const std::filesystem::path& file);
bool sameTime(const std::timespec& a, const std::timespec& b);

// Every regular file under the folder, its subfolders included; links not followed.
std::vector<std::filesystem::path> regularFilesUnder(const std::filesystem::path& folder);

}  // namespace test_support
