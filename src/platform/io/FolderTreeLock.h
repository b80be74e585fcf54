#pragma once

#include <filesystem>
#include <vector>

#include "platform/io/FolderLock.h"

namespace platform::io {

// A folder held against every other holder of it, of a folder inside it and of a folder
// that holds it, so that two programs never write into one tree: the folder itself is
// locked for one holder only, and each folder above it is shared with every other holder
// of a folder under it. A holder of "P" and one of "P/cloud" therefore exclude each other
// whichever comes first, while holders of "P/a" and "P/b" do not. Folders above that
// cannot be opened are passed over. The folders above are locked as the system resolves
// them, before a missing folder is made, so that a refused take makes nothing.
class FolderTreeLock {
public:
    // Who holds what the take needed: nobody; the folder itself; a folder above it
    // (`above()`); a folder inside it.
    enum class Conflict { None, Same, Above, Inside };

    FolderTreeLock() = default;
    // Tries once, without waiting; makes the folder (and its parents) when missing and
    // nobody holds a folder above it.
    static FolderTreeLock take(const std::filesystem::path& folder);

    bool held() const { return folder_.held(); }
    Conflict conflict() const { return conflict_; }
    // The folder above that another holder holds (Conflict::Above).
    const std::filesystem::path& above() const { return above_; }
    // Why the folder itself could not be locked, as FolderLock::error (EWOULDBLOCK: a
    // conflict); 0 when held.
    int error() const { return folder_.error(); }
    bool locks(const std::filesystem::path& folder) const { return folder_.locks(folder); }

private:
    FolderLock folder_;
    std::vector<FolderLock> ancestors_;
    Conflict conflict_ = Conflict::None;
    std::filesystem::path above_;
};

}  // namespace platform::io
