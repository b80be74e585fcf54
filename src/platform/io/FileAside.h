#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::io {

// Moves a file that cannot be used out of the way, keeping it for a person to look at,
// so that what is written in its place never replaces it. The new name is the old one
// with ".unreadable", then ".unreadable-2", "-3", ...: an earlier one is never
// overwritten.
class FileAside {
public:
    static constexpr const char* SUFFIX = ".unreadable";

    // The new path; nothing when no free name was found or the rename failed (failure
    // says why).
    static std::optional<std::filesystem::path> move(const std::filesystem::path& file, std::error_code& failure);
};

}  // namespace platform::io
