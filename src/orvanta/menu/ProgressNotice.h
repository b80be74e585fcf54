#pragma once

#include <filesystem>
#include <string_view>

namespace orvanta::menu {

// The lines the person running the program hears of saved progress, whether the run is
// verbose or not. When it cannot be kept: "progress cannot be kept: " and why, told once
// in a run; a later cause in the same run is a detail only, the player already knows.
// When a save is read damaged, so that the player finds less than was saved: "saved
// progress is damaged: " the file and what was made of it, once a run for each file.
class ProgressNotice {
public:
    ProgressNotice() = delete;

    static void cannotBeKept(std::string_view why);
    // A save into `file` that failed: the file and, in brackets, the cause.
    static void saveFailed(const std::filesystem::path& file, std::string_view cause);
    // From now on, a save the file layer fails in the storage folder is told this way:
    // "progress cannot be kept: " the file and the system's words for the cause.
    static void tellFailedSaves();
    // A save read damaged: `file`, what is wrong with it and how it was read, as in
    // "/s/completed is empty: read as not set".
    static void damaged(const std::filesystem::path& file, std::string_view howRead);
};

}  // namespace orvanta::menu
