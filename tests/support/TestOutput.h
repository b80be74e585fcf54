#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A folder under the build tree where a test may leave files for a person to look at.
std::filesystem::path outputFolder(const std::string& name);

// A folder of this test process alone, for files a test writes and reads back: ctest
// runs tests in parallel processes, which must not rewrite each other's files. Each round
// of a repeated run (--gtest_repeat) has folders of its own, so that a round never finds
// what the one before it saved.
std::filesystem::path scratchFolder(const std::string& name);

// The round of a repeated run that has begun, from 0.
void setScratchRound(int round);

}  // namespace test_support
