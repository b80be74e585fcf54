#include "support/TestOutput.h"

#include <unistd.h>

namespace test_support {

std::filesystem::path outputFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(PELAGRIN_TEST_OUTPUT) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path scratchFolder(const std::string& name) {
    return outputFolder("scratch/" + name + "-" + std::to_string(::getpid()));
}

}  // namespace test_support
