#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "LookUp.h"

namespace tools::sweep {

// Where a name is taken out so that play meets a miss of it, and how: a library's piece
// out of the libraries the look-up names that hold it (through the platform's reader and
// writer), never out of a list naming it; a sound's definition, its id in the sound lists
// play looks in (those of the scene a level file names, or those a look-up names); an
// item's in its inventory, a state's record in its level file, a robot piece's child of the
// robot in the extras screen's library; any other name in the text
// file the look-up names, wherever it stands whole there (an entity's record and what
// refers to it, a behaviour, a scene, an animation).
class NameTakeOut {
public:
    // A file of the application folder, with the bytes it has once the name is out.
    struct EditedFile {
        std::string file;
        std::string bytes;

        auto operator<=>(const EditedFile&) const = default;
    };

    NameTakeOut() = delete;

    // Empty when no file holds the name where it was looked for: not taken out.
    static std::vector<EditedFile> edits(const LookUp& lookUp, const std::filesystem::path& application);
    // The files a look-up names, each as a path in the application folder; one outside it
    // is left out.
    static std::vector<std::string> filesOf(const LookUp& lookUp);
};

}  // namespace tools::sweep
