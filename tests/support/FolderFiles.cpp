/*
 * Reads file contents and times and lists folders for tests, answering a failure with an empty or
 * partial result instead of an exception from the file system.
 */
#include "support/FolderFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace test_support {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::timespec modifiedAt(const std::filesystem::path& file) {
    struct stat info {};
    // A failure gives time zero, so two missing files count as having the same time.
    if (::lstat(file.c_str(), &info) != 0) return {};
    return info.st_mtim;
}

bool sameTime(const std::timespec& a, const std::timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::vector<std::filesystem::path> regularFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // An error while walking ends the loop, and the files found so far are returned.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->symlink_status(ignored).type() == std::filesystem::file_type::regular) files.push_back(it->path());
    }
    return files;
}

}  // namespace test_support
