#include "support/TestOutput.h"

namespace test_support {

std::filesystem::path outputFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(PELAGRIN_TEST_OUTPUT) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace test_support
