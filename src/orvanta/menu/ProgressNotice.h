#pragma once

#include <filesystem>
#include <string_view>

namespace orvanta::menu {

// The line the person running the program hears when saved progress cannot be kept:
// "progress cannot be kept: " and why, told once in a run whether it is verbose or not.
// A later cause in the same run is a detail only: the player already knows.
class ProgressNotice {
public:
    ProgressNotice() = delete;

    static void cannotBeKept(std::string_view why);
    // A save into `file` that failed: the file and, in brackets, the cause.
    static void saveFailed(const std::filesystem::path& file, std::string_view cause);
    // From now on, a save the file layer fails in the storage folder is told this way:
    // "progress cannot be kept: " the file and the system's words for the cause.
    static void tellFailedSaves();
};

}  // namespace orvanta::menu
