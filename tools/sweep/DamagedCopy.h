#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "NameTakeOut.h"

namespace tools::sweep {

// A copy of the application folder with some of its files edited. The files left as they
// are are hard links where the file system allows (copies otherwise): the game only reads
// its application folder, and an edited file is written as a file of its own, so the
// original folder never changes.
class DamagedCopy {
public:
    DamagedCopy() = delete;

    // False, with `error` set, when the copy cannot be made; `copy` must not exist yet.
    static bool make(const std::filesystem::path& application, const std::filesystem::path& copy,
                     const std::vector<NameTakeOut::EditedFile>& edits, std::string& error);
};

}  // namespace tools::sweep
