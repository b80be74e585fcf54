/*
 * Creates a file's missing folders, then replaces its whole content with the given bytes.
 */
#include "tools/content/OutputFile.h"

#include <fstream>

namespace tools::content {

bool writeOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // A failure here is not reported by itself: the file then fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "could not write " + path.string() + (error.empty() ? "" : ": " + error);
        return false;
    }
    return true;
}

}  // namespace tools::content
