#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/SqliteError.h"
#include "platform/io/SqliteLongPath.h"
#include "platform/io/SqliteStatement.h"

struct sqlite3;

namespace platform::io {

// A connection to one SQLite database file, closed when it goes out of scope. Nothing
// here reports: a failed operation answers false (or a failed statement) and leaves the
// engine's error for the caller to report.
class SqliteDatabase {
public:
    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file for reading and writing, creating it when missing, readable and
    // writable by its owner alone (its log and index take the same mode); a database
    // already open is closed first. The engine reads a file lazily, so the open also
    // reads the schema: a file that is not a database fails here, with an error whose
    // isUnreadableFile() is true, and not at some later statement.
    //
    // Neither the file nor its log or index is opened through a symbolic link: the open
    // fails instead. The folders on the way are taken as the system resolves them. A
    // path longer than the engine takes is opened all the same (SqliteLongPath); what an
    // open that fails made is removed again (abandon), and a file that could not be made
    // gives that reason as the system's error. The engine opens none of its files in a way that
    // waits (SqliteNoWaitLayer: a named pipe or a device is refused; where that layer
    // cannot be set up, the open fails and says so), and a statement waits up to a second
    // for another connection's lock before it fails as busy.
    //
    // Access::Existing opens a file that is there for reading and writing and makes or
    // removes nothing; Access::ReadOnly opens it for reading only (where the engine cannot
    // make a log's index, a file without a log beside it is read as it stands, without its
    // locks and index, and one with a log from a private copy of both: SqliteCopyToRead).
    enum class Access { Create, Existing, ReadOnly };
    bool open(const std::filesystem::path& file, Access access = Access::Create);
    // Leaves the syncs of the connection's commits to the storage layer's thread
    // (DiskSync), for a connection in write-ahead log mode that commits to its log
    // without a sync (synchronous=NORMAL): after every commit that thread syncs the log,
    // and closeWithin takes the log back into the file with its syncs done there too. The
    // engine syncs the log's header on the committing thread whenever a commit starts the
    // log afresh: the log is started here, on the caller's thread (the program's start,
    // before its first frame), and nothing takes it wholly into the file before
    // closeWithin (the engine's automatic checkpoints are off), so every later commit
    // appends to it. The log holds the commits of one run. Answers false and changes
    // nothing for a connection not in write-ahead log mode (a file system without shared
    // memory, whose commits sync as the engine does); also, error() saying why, when the
    // log could not be started.
    bool leaveSyncsToStorage();
    // Closes now, on the caller's thread. The last connection of a file in write-ahead
    // log mode takes the log into the file (the engine's checkpoint, which syncs the log
    // and then the file on that thread) and removes the log and its index.
    void close();
    // Closes a connection of leaveSyncsToStorage by `deadline`, with no sync on the
    // caller's thread: waits for every sync the storage layer was asked for so far (the
    // log's among them), takes the log into the file without the engine's syncs, has the
    // storage layer sync the file and waits for that, then closes, which removes the log
    // and its index. Where the deadline comes first (a slow disk), or another connection
    // still reads the log, the connection stays open until the process ends and the log
    // beside the file: it holds every commit, and the next open reads them back. Answers
    // whether it closed. Any other connection closes as close() does.
    bool closeWithin(std::chrono::steady_clock::time_point deadline);
    // Closes the connection of a file that cannot be used, and removes what its open made
    // and holds nothing: the file or its log when they are empty, the log's index
    // (rebuilt from the log). A file or a log that was there before the open, or a log
    // that holds commits, stays as it is. An open that fails does this itself.
    void abandon();
    bool isOpen() const { return connection_ != nullptr; }
    // Whether the open connection only reads.
    bool isReadOnly() const;

    // Runs statements that take no values (schema, pragmas, transaction control).
    bool exec(std::string_view sql);
    // The first statement of sql, ready for its values. Without an open database, or
    // when sql does not compile, the statement comes back failed.
    SqliteStatement prepare(std::string_view sql);

    // Rows written by the last INSERT, UPDATE or DELETE that finished.
    int changes() const;

    // The failure of the last open or exec; without an open database, the engine's
    // "unable to open database file".
    const SqliteError& error() const { return error_; }
    // The system's error number (errno) behind the last failure: of the open that
    // failed, or of the open connection's last statement when the system refused the
    // engine a read or a write; 0 when there was none. An open that failed for a log or
    // index the engine could not make names that file in error()'s message, and this
    // says why it could not be made.
    int systemError() const;

private:
    bool fail(int code);
    // Removes what the open made and holds nothing (abandon).
    void removeMade() const;
    // Opens the file again for reading as it stands, its log and locks not looked at.
    bool openAsItStands(const std::string& name, const char* layer);
    // Opens a copy of the file and its log for reading in their place (SqliteCopyToRead).
    bool openCopy(const std::string& name);
    // Abandons the connection of an open that failed, keeping its failure and the
    // system's error number.
    bool abandonOpen();
    // Pages in the file as the engine sees it; -1 when the count cannot be read.
    std::int64_t pageCount();

    // Writes the log's first commit when it has none (leaveSyncsToStorage).
    bool startLog();
    // A connection whose close the deadline cut short, let go of without its close.
    bool keepOpen();

    // After each commit of a connection in write-ahead log mode, on the committing thread.
    static int committed(void* database, sqlite3* connection, const char* name, int pages);

    sqlite3* connection_ = nullptr;
    // The file's name as the engine was given it (the path, or SqliteLongPath's name).
    std::string name_;
    // The log, open for the storage layer's syncs (leaveSyncsToStorage); -1 otherwise.
    int log_ = -1;
    // The folder a file of a long path is named through, while the connection uses it.
    std::unique_ptr<SqliteLongPath> longPath_;
    SqliteError error_;
    int systemError_ = 0;
    // The connection reads a copy, which it could write but must not.
    bool readsACopy_ = false;
    // The connection's file, and which of it, its log and the log's index were not there
    // before its open.
    struct Made {
        std::filesystem::path file;
        bool database = false;
        bool log = false;
        bool logIndex = false;
    };
    Made made_;
};

}  // namespace platform::io
