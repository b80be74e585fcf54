#include "support/TestOutput.h"

#include <unistd.h>

namespace test_support {
namespace {
int scratchRound = 0;
}  // namespace

void setScratchRound(int round) { scratchRound = round; }

std::filesystem::path outputFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(PELAGRIN_TEST_OUTPUT) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path scratchFolder(const std::string& name) {
    std::string folder = "scratch/" + name + "-" + std::to_string(::getpid());
    if (scratchRound > 0) folder += "-round" + std::to_string(scratchRound);
    return outputFolder(folder);
}

}  // namespace test_support
