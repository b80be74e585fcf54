/*
 * Builds per-test and per-process folder paths on top of outputFolder, which creates them; a
 * counter and the process id keep them apart.
 */
#include "support/TestOutput.h"

#include <unistd.h>

namespace test_support {
namespace {
int scratchTest = 0;
}  // namespace

void beginScratchTest() { ++scratchTest; }

std::filesystem::path outputFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(PELAGRIN_TEST_OUTPUT) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path processScratchFolder(const std::string& name) {
    return outputFolder("scratch/" + name + "-" + std::to_string(::getpid()));
}

// In the third test of process 812, "tone" becomes scratch/tone-test3-812.
std::filesystem::path scratchFolder(const std::string& name) {
    return processScratchFolder(name + "-test" + std::to_string(scratchTest));
}

}  // namespace test_support
