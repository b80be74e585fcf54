#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::io {

// A file of the storage folder is the game's own: a regular file of one name, reached
// through folders. Whatever else stands on the way to one is moved aside as an
// unreadable file is (FileAside), kept for a person to look at and reported with its
// path, and what is read or written there next is a fresh file:
// - a symbolic link anywhere on the way: it leads wherever whoever made it chose, and
//   the game would copy another file's bytes into its saves or write its progress over
//   that file; it is never followed and its target never touched;
// - a file with more than one name (a hard link), where the file is written in place
//   (the database, its journal, its log and the log's index): a write would change the
//   file every other name shares. A file replaced whole by a rename leaves the other
//   names as they were, and is read as it is;
// - the wrong kind: a folder, a pipe or a device where a file belongs, anything but a
//   folder where a folder belongs; the place would refuse every save, on every run.
// The storage folder itself is the player's choice and may be a link. A path that lies
// below the application folder as well is the game's own data, not a save: nothing of
// it is moved, whichever folder holds the other.
class StoragePlaces {
public:
    StoragePlaces() = delete;

    // What belongs at the end of the way: a file replaced whole on each write, a file
    // written in place, or a folder.
    enum class Kind { File, FileWrittenInPlace, Folder };

    struct Obstacle {
        std::filesystem::path place;
        // The system's error for using it as it is (ELOOP, EMLINK, EISDIR, EINVAL or
        // ENOTDIR), and what it is in words ("a folder, not a file").
        int number = 0;
        const char* what = "";
    };

    // Whether the path names a file of the storage folder, taken by its words (no link
    // followed): below the storage folder and not below the application folder.
    static bool holdsSave(const std::filesystem::path& path);

    // The first thing on the way from the storage folder down to `path`, `path` itself
    // included as a `kind`, that cannot be used as it is; nothing when the way is clear
    // (or leads where the system cannot look: that is for the read or write to meet) or
    // the path is no save. Moves nothing.
    static std::optional<Obstacle> find(const std::filesystem::path& path, Kind kind);

    // Moves aside what `find` finds, and reports it; `aside`, when given, gets its new
    // name. Answers what stays in the way because it could not be moved (reported too).
    static std::optional<Obstacle> clear(const std::filesystem::path& path, Kind kind,
                                         std::optional<std::filesystem::path>* aside = nullptr);

    // A place of the storage folder by its path there ("/level", "/gameService/scores.txt").
    struct Place {
        std::string name;
        Kind kind = Kind::File;
    };
    // Clears each place in turn, as `clear` does, once at the start of a run: what a
    // place holds is set aside before anything reads it, not at the file's next save,
    // which may not come in this run or any later one. Answers each place whose
    // obstacle was set aside, with its new name, in the order of `places`.
    static std::vector<std::pair<std::filesystem::path, std::filesystem::path>> clearAll(
        const std::vector<Place>& places);
};

}  // namespace platform::io
