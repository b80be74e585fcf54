#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A folder under the build tree where a test may leave files for a person to look at.
std::filesystem::path outputFolder(const std::string& name);

}  // namespace test_support
