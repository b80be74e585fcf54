#pragma once

#include <filesystem>

namespace platform::io {

// Nothing of the storage folder is read or written through a symbolic link. A link there
// leads wherever whoever made it chose: the game would copy another file's bytes into
// its saves, or write its progress over that file. A link met on the way to a storage
// file is moved aside as an unreadable file is (FileAside), never followed and its
// target never touched, and reported with its path; what is read or written there next
// is a fresh file. The storage folder itself is the player's choice and may be a link.
class StorageLinks {
public:
    StorageLinks() = delete;

    // Moves aside every symbolic link from the storage folder down to `path`, `path`
    // itself included; a path outside the storage folder is left alone. False when a
    // link stays on the way because it could not be moved (reported).
    static bool setAside(const std::filesystem::path& path);
};

}  // namespace platform::io
