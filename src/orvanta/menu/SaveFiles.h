#pragma once

#include <filesystem>
#include <set>

namespace orvanta::menu {

// Every file the game saves in the storage folder: the progress files and the shared
// object of GameStatus, the progress database with its journal, log and index
// (GameStatusDB), and the records of the local game service. What stands in one of their
// places and cannot be used there (StoragePlaces) is set aside once, at the start of a
// run, before anything reads them: not at the file's next save, which may not come in
// this run or any later one (a returning player never writes "/firstTime" again, a score
// is written only when a level is completed). The cloud's documents are checked when
// their store reads them at its start.
class SaveFiles {
public:
    SaveFiles() = delete;

    // The places (their paths in the storage folder) where something was set aside.
    using SetAside = std::set<std::filesystem::path>;

    // Sets aside what stands in any of the places, each told with its path; a database
    // set aside takes its log and journal along (FileAside). Answers where it set
    // something aside, for the start to hand on (GameStatus::startRun).
    static SetAside clearPlaces();
};

}  // namespace orvanta::menu
