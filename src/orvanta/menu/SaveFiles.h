#pragma once

#include <filesystem>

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

    // Sets aside what stands in any of the places, each told with its path; a database
    // set aside takes its log and journal along (FileAside). Until the next call,
    // GameStatus learns at its start whether its first-time mark was set aside.
    static void clearPlaces();
    // Whether the last clearPlaces set aside what stood at `file`; answered once.
    static bool takeSetAside(const std::filesystem::path& file);
};

}  // namespace orvanta::menu
