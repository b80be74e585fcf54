#pragma once

#include <filesystem>

namespace soak {

// A player back after playing the game up to its last menu entry: the storage folder
// holds the level index of that entry, so every entry of the level menu, the final
// level among them, can be picked from the soak's first visit to the menu on. Random
// touches would not finish the demo's puzzles in a run of a few minutes; the first
// run's screens come back whenever the restart dialog's Accept clears the progress.
class ReturningPlayer {
public:
    ReturningPlayer() = delete;

    // Writes the progress into `storage` (made when missing) for the application
    // folder set by then; false when the menu cannot be read or the file written.
    static bool prepare(const std::filesystem::path& storage);
};

}  // namespace soak
