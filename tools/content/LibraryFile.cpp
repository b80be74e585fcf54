/*
 * Makes a library's parent folders and writes it there, turning a failed write into a message.
 */
#include "tools/content/LibraryFile.h"

#include <system_error>

namespace tools::content {

bool writeLibraryFile(const platform::library::LibraryWriter& library, const std::filesystem::path& path,
                      std::string& error) {
    // Not reported: the write's result alone decides the answer.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (!library.writeFile(path)) {
        error = "could not write " + path.string();
        return false;
    }
    return true;
}

}  // namespace tools::content
