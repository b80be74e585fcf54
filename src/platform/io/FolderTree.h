#pragma once

#include <cstddef>
#include <filesystem>
#include <set>

#include "platform/io/FolderIdentity.h"

namespace platform::io {

// A folder and the folders under it, as far as a bounded walk goes, nearest first. Links
// are not followed, a folder reached again (a bind mount of its own ancestor) is walked
// once, and a folder that cannot be listed or looked at is passed over without a word.
// Folders beyond the bound are not looked at: a walk takes a known time however large the
// tree (a home folder given as the storage folder).
class FolderTree {
public:
    FolderTree() = delete;

    struct Bound {
        std::size_t folders;  // looked at, the root included
        std::size_t depth;    // the root's own folders lie at depth 1
    };
    // Far more than the few dozen folders of a game or the few of a storage folder.
    static constexpr Bound WALKED{1024, 16};

    // The identities of `root` and of the folders under it within `bound`, as
    // FolderIdentity::of gives each; none when `root` cannot be looked at.
    static std::set<FolderIdentity> identities(const std::filesystem::path& root, Bound bound = WALKED);
};

}  // namespace platform::io
