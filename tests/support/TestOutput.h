#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A folder under the build tree where a test may leave files for a person to look at.
std::filesystem::path outputFolder(const std::string& name);

// A folder of this test alone, for files a test writes and reads back: ctest runs tests
// in parallel processes, which must not rewrite each other's files, and a program run
// whole runs many tests in one process, where a test must never find what an earlier
// one saved under the same name. Within one test the same name gives the same folder.
std::filesystem::path scratchFolder(const std::string& name);

// A folder of this test process, shared by its tests: only for files written once and
// never changed afterwards, such as an encoded tone every test reads.
std::filesystem::path processScratchFolder(const std::string& name);

// A test has begun: scratch folders asked for from now on are new ones.
void beginScratchTest();

}  // namespace test_support
