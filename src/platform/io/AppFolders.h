#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::io {

// The two folders the game reads and writes: the application folder (its data,
// libraries, sounds) and the storage folder (saved progress). The game names files by
// paths like "/commons/parts.swf"; these are always inside one of the folders.
class AppFolders {
public:
    static void setApplicationFolder(std::filesystem::path folder);
    static const std::filesystem::path& applicationFolder();
    static void setStorageFolder(std::filesystem::path folder);
    static const std::filesystem::path& storageFolder();

    // The file a game path names in the folder; none when the path could leave the
    // folder ("..", a drive or root name, an empty segment is fine) or is empty.
    static std::optional<std::filesystem::path> inApplicationFolder(std::string_view gamePath);
    static std::optional<std::filesystem::path> inStorageFolder(std::string_view gamePath);

private:
    static std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, std::string_view gamePath);
};

}  // namespace platform::io
