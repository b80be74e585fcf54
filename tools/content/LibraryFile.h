#pragma once

#include <filesystem>
#include <string>

#include "platform/library/LibraryWriter.h"

namespace tools::content {

// Writes one resource library of the generated application folder, making its folders;
// false with the reason in error when it cannot.
bool writeLibraryFile(const platform::library::LibraryWriter& library, const std::filesystem::path& path,
                      std::string& error);

}  // namespace tools::content
