#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tools::content {

// Writes one file of the generated application folder, making its folders; false with
// the reason in error when it cannot.
bool writeOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace tools::content
