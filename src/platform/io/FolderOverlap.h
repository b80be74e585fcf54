#pragma once

#include <filesystem>

namespace platform::io {

// How one folder lies to another as the system reaches them, whatever they are called:
// the same folder, one inside the other, or apart. Names are compared as the system
// resolves them (links, "." and ".."), and, for what names cannot show (a bind mount),
// by identity: each folder and its ancestors against the other's, and against the
// folders under the other as far as a FolderTree walk goes, and the folders under each
// against those under the other (beyond the walks' bound, folders are not compared). A
// folder not made yet lies where its nearest existing ancestor lies; a folder one of
// whose folders is a folder of the other lies inside it.
class FolderOverlap {
public:
    FolderOverlap() = delete;

    enum class Kind {
        Apart,
        Same,
        Inside,  // `folder` lies inside `other`
        Holds,   // `other` lies inside `folder`
    };

    static Kind of(const std::filesystem::path& folder, const std::filesystem::path& other);
};

}  // namespace platform::io
