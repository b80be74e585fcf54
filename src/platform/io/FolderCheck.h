#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::io {

// Whether a folder someone named can serve the program, asked before the program leans
// on it: why not, in words for the person who named it ("does not exist", "is not a
// folder", "cannot be written (Read-only file system)"), or nothing when it can.
class FolderCheck {
public:
    FolderCheck() = delete;

    // An existing folder whose entries can be listed.
    static std::optional<std::string> whyNotReadable(const std::filesystem::path& folder);
    // A folder that exists or is made now (with its parents), in which a file can be
    // made, written and removed. Permission bits alone do not tell (a read-only mount,
    // a full disk, a privileged user), so a real file is tried.
    static std::optional<std::string> whyNotWritable(const std::filesystem::path& folder);
    // Why whyNotWritable would fail, asked before the program may change anything: an
    // existing folder is tried as there; a missing one is made by nobody yet, so its
    // nearest existing ancestor must be a folder the system lets this program add to.
    static std::optional<std::string> whyNotMakeable(const std::filesystem::path& folder);
};

}  // namespace platform::io
