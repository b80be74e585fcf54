#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/menu/ExtraStatusData.h"
#include "platform/io/SqliteError.h"

namespace platform::io {
class SqliteDatabase;
class SqliteStatement;
}  // namespace platform::io

namespace orvanta::menu {

// The progress in "status.db" of the storage folder: one row with the level index and
// one row per collected extra with its viewed and captured marks. Every statement binds
// its values; a failure is reported with the fixed prefix, the engine's error number and
// message, and the operation returns normally.
//
// Every open makes sure both tables and the level row are there, so that a file left
// half made by a crash works again. A file that is no database at all, or whose level or
// extras table lacks the columns the game uses, is moved aside (kept, under a new name)
// and a fresh one takes its place; of the latter, the rows the game can read are kept in
// the fresh one. What stands in the place of the file, its journal, its log or the log's
// index and is no file the game may write there (a folder, a pipe, a link, a file with
// other names) was set aside at the start of the run (SaveFiles). The operations are
// virtual so that a test can put an in-memory store in its place.
class GameStatusDB {
public:
    static constexpr const char* FILE_NAME = "status.db";
    // The level table's row that holds the level index; rows of other names are not the
    // game's.
    static constexpr std::string_view LEVEL_ROW_NAME = "Orvanta";

    // Opens or creates "status.db" in the storage folder. Without a storage folder, or
    // when the file cannot be opened, every operation fails and reports.
    GameStatusDB();
    virtual ~GameStatusDB();
    GameStatusDB(const GameStatusDB&) = delete;
    GameStatusDB& operator=(const GameStatusDB&) = delete;

    // The position of the first level row, or -1 (reported when the table has no row, or
    // when that row's position is no integer of the int range).
    virtual int level();
    virtual void changeLevel(int lvl);
    // Every extras row to not viewed, not captured.
    virtual void clearExtras();
    // Reads every extras row into the held records; of several rows of one name the
    // newest wins. extrasLength() counts rows, not names.
    virtual void loadExtras();
    virtual const std::map<std::string, ExtraStatusData>& extras() const { return extras_; }
    virtual int extrasLength() const { return extrasLength_; }
    // An immediate update of a held record, or an entry of the pending insert batch.
    virtual void modifyExtra(const std::string& name, int viewed, int captured);
    // Inserts the pending batch, if any, all rows or none; a batch that fails is kept
    // and tried again by the next call.
    virtual void updateExtrasTable();
    // Every extras row cleared, then the extras of `stored` marked stored with their
    // viewed marks (a row written for those that have none), all in one transaction: the
    // file holds every row as it was or every row as asked, whatever fails or stops the
    // program part way. It stands for the pending batch too. A failure is reported and
    // leaves the file and the held records as they were.
    virtual void replaceExtras(const std::vector<ExtraStatusData>& stored);
    // Closes the file, which takes its write-ahead log back in: after a clean exit only
    // "status.db" is left. Every later operation fails and reports, as without a file.
    void close();
    // The program's end: closes the file by `deadline` with the syncs on the storage
    // layer's thread (SqliteDatabase::closeWithin); past it, the log stays beside the file
    // with every commit. Answers whether the file closed.
    bool closeWithin(std::chrono::steady_clock::time_point deadline);

    // Opens "status.db" now, for the game's status to take when it first reads the
    // progress: the program's start does it before its first frame, where making a new
    // file and starting its log may wait for the disk.
    static void openAhead();
    // The file opened ahead for the storage folder, once; null when there is none.
    static std::unique_ptr<GameStatusDB> takeOpenedAhead();

protected:
    // For a store of its own that opens no file.
    struct NoFile {};
    explicit GameStatusDB(NoFile);

private:
    static std::unique_ptr<GameStatusDB>& openedAhead();

    struct PendingExtra {
        std::string name;
        int viewed = 0;
        int captured = 0;
        bool operator==(const PendingExtra&) const = default;
    };

    // Opens the file, setting it aside when it cannot be used; answers where a file went
    // whose rows are to be kept.
    std::optional<std::filesystem::path> open();
    // A file that the engine cannot read once it is set up (a disk too full for its
    // tables or its log's index) is closed for the run, told, and what its open made and
    // holds nothing is removed (SqliteDatabase::abandon); a file merely held by another
    // program is kept open. What the file holds is then read all the same (readWhatIsKept).
    void giveUpWhenUnusable();
    // Opens the file for reading only, when it can be: one that cannot be opened for
    // writing (a storage folder the game may not write in) still holds the progress.
    void readWhatIsKept();
    // The engine's error for the first statement of the game that does not compile on a
    // level or extras table of the file.
    std::optional<platform::io::SqliteError> foreignTable();
    // Reports the failure, moves the file aside and opens a fresh one in its place.
    std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, platform::io::SqliteError failure);
    // Tells the player once that the file cannot hold their progress, and why.
    static void cannotBeKept(const std::filesystem::path& file, const platform::io::SqliteError& failure,
                             int systemError);
    // Reports a change the open file refused, and tells the player once that their
    // progress may not be kept.
    void saveFailed(std::string_view prefix, const platform::io::SqliteError& failure);
    // A statement on the level row, prepared with the position and the row's name bound.
    platform::io::SqliteStatement onLevelRow(std::string_view sql, int position);
    void createTables();
    void createExtrasIfNotExists();
    void createLevel(int lvl);
    // The rows of replaceExtras, inside its transaction; the failure of the first that
    // fails.
    std::optional<platform::io::SqliteError> writeStoredExtras(const std::vector<ExtraStatusData>& stored);
    void updateExtra(const std::string& name, int viewed, int captured);
    void insertExtra(const std::string& name, int viewed, int captured);

    std::unique_ptr<platform::io::SqliteDatabase> conn_;
    std::filesystem::path file_;
    std::map<std::string, ExtraStatusData> extras_;
    int extrasLength_ = 0;
    // Extras not held, to be inserted by the next updateExtrasTable: each distinct entry
    // once, at the place of its latest modifyExtra.
    std::vector<PendingExtra> insertBatch_;
};

}  // namespace orvanta::menu
