#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

namespace platform::io {

// What tells a file's content apart from an earlier one under the same name without
// reading it: its size, modification time and inode. A decoding kept for a file is used
// while its stamp stays the same.
struct FileStamp {
    std::uintmax_t size = 0;
    std::uintmax_t inode = 0;
    std::timespec modified{};

    bool operator==(const FileStamp& other) const;

    // None when the path is no regular file that can be looked at.
    static std::optional<FileStamp> of(const std::filesystem::path& path);
};

}  // namespace platform::io
