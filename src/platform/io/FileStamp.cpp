#include "platform/io/FileStamp.h"

#include <sys/stat.h>

namespace platform::io {

bool FileStamp::operator==(const FileStamp& other) const {
    return size == other.size && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileStamp> FileStamp::of(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::uintmax_t>(info.st_size), static_cast<std::uintmax_t>(info.st_ino), info.st_mtim};
}

}  // namespace platform::io
