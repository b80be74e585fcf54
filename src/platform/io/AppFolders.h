#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform::io {

// The two folders the game reads and writes: the application folder (its data,
// libraries, sounds) and the storage folder (saved progress). The game names files by
// paths like "/commons/parts.swf"; these are always inside one of the folders.
//
// Neither folder is set at start, and setting an empty path unsets one. A folder that
// is not set holds no file: it never falls back on the working folder. Either may be
// read from any thread (a file read on a worker checks where it lies).
class AppFolders {
public:
    static void setApplicationFolder(std::filesystem::path folder);
    static std::filesystem::path applicationFolder();
    static void setStorageFolder(std::filesystem::path folder);
    static std::filesystem::path storageFolder();

    // The file a game path names in the folder; none when the path could leave the
    // folder ("..", a drive or root name, an empty segment is fine) or is empty.
    static std::optional<std::filesystem::path> inApplicationFolder(std::string_view gamePath);
    static std::optional<std::filesystem::path> inStorageFolder(std::string_view gamePath);

    // The file a path names when, taken as it stands (a full path, or one relative to
    // the working folder), it already leads inside the folder: the paths the game builds
    // from a folder's own path. Links and ".." are resolved first, so a path that only
    // seems to lead inside does not count. When the system cannot resolve the path or
    // the folder (a loop of links, say), `failure` gets its error.
    static std::optional<std::filesystem::path> alreadyInApplicationFolder(std::string_view path,
                                                                           std::error_code* failure = nullptr);
    static std::optional<std::filesystem::path> alreadyInStorageFolder(std::string_view path,
                                                                       std::error_code* failure = nullptr);

    // The way from the storage folder down to what a path names, when it lies below the
    // folder: the path taken by its words (a full path, or one relative to the working
    // folder; "." and ".." folded, no link followed). The storage folder's files are known
    // by where they lie, not by where a link there would lead.
    static std::optional<std::filesystem::path> belowStorageFolder(const std::filesystem::path& path);
    // The same way down from the application folder.
    static std::optional<std::filesystem::path> belowApplicationFolder(const std::filesystem::path& path);

private:
    static std::optional<std::filesystem::path> below(const std::filesystem::path& folder,
                                                      const std::filesystem::path& path);
    static std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, std::string_view gamePath);
    static std::optional<std::filesystem::path> alreadyInside(const std::filesystem::path& folder,
                                                              std::string_view path, std::error_code* failure);
};

}  // namespace platform::io
