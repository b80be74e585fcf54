#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "LookUp.h"

namespace tools::sweep {

// Plays a touch script once, headless and in this process, with a recorder of the names
// play looks up installed: every look-up, each once, its file made relative to the
// application folder when it lies there.
class NamesPlayMeets {
public:
    NamesPlayMeets() = delete;

    // Nothing, with `error` set, when the game cannot start or the script cannot be read.
    static std::optional<std::set<LookUp>> record(const std::filesystem::path& application,
                                                  const std::filesystem::path& touches, int frames, std::string& error);
    // `file` as the sweep edits it: relative to `application` when it lies there.
    static std::string relativeFile(const std::string& file, const std::filesystem::path& application);
};

}  // namespace tools::sweep
