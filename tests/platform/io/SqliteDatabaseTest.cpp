#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/io/SqliteCopyToRead.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteError.h"
#include "platform/io/SqliteLongPath.h"
#include "platform/io/SqliteStatement.h"
#include "platform/io/SqliteTransaction.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedDisk.h"
#include "support/StuckFifo.h"
#include "support/SyncsOfThisThread.h"
#include "support/TemporaryFolderAt.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::SqliteCopyToRead;
using platform::io::SqliteDatabase;
using platform::io::SqliteError;
using platform::io::SqliteLongPath;
using platform::io::SqliteStatement;
using platform::io::SqliteTransaction;
using test_support::ScriptedDisk;
using test_support::SyncsOfThisThread;
using test_support::syncsSettled;

namespace fs = std::filesystem;

// The engine's result codes the tests expect, by their documented numbers.
constexpr int ERROR = 1;
constexpr int READONLY = 8;
constexpr int CANTOPEN = 14;
constexpr int CONSTRAINT = 19;
constexpr int MISUSE = 21;
constexpr int RANGE = 25;
constexpr int NOTADB = 26;
constexpr int DONE = 101;

fs::path freshFolder(const std::string& name) {
    const fs::path folder = test_support::scratchFolder("SqliteDatabaseTest") / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A file named `name` whose full path is `length` bytes long, in folders made under
// `base` of names no longer than a file system takes.
fs::path deepFile(const fs::path& base, std::size_t length, const std::string& name) {
    fs::path folder = base;
    while (folder.native().size() + 1 + name.size() < length) {
        const std::size_t left = length - folder.native().size() - 1 - name.size();
        // Each folder takes its name and a separator; a last step of one byte would
        // leave no room for a name.
        const std::size_t step = left <= 200 ? left : (left - 200 < 2 ? 150 : 200);
        folder /= std::string(step - 1, 'd');
    }
    fs::create_directories(folder);
    return folder / name;
}

class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) / "test.db";
        ASSERT_TRUE(db_.open(file_)) << db_.error().message;
        ASSERT_TRUE(db_.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, n INTEGER)"));
    }

    bool insert(const std::string& name, std::int64_t n) {
        SqliteStatement statement = db_.prepare("INSERT INTO t (name, n) VALUES (?, ?)");
        statement.bindText(1, name);
        statement.bindInt(2, n);
        return statement.run();
    }

    std::int64_t count() {
        SqliteStatement statement = db_.prepare("SELECT count(*) FROM t");
        statement.step();
        return statement.columnInt(0);
    }

    fs::path file_;
    SqliteDatabase db_;
};

TEST_F(SqliteDatabaseTest, BoundValuesComeBackUnchanged) {
    // Text that would break or change a statement joined by hand, and the ends of the
    // integer range.
    const std::vector<std::pair<std::string, std::int64_t>> rows = {
        {"", 0},
        {"it's", 1},
        {"'); DROP TABLE t; --", -1},
        {std::string("nul\0inside", 10), std::numeric_limits<std::int64_t>::max()},
        {"\xC3\xA9t\xC3\xA9\nnext line", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& [name, n] : rows) ASSERT_TRUE(insert(name, n)) << name;

    SqliteStatement select = db_.prepare("SELECT name, n FROM t ORDER BY id");
    for (const auto& [name, n] : rows) {
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.columnText(0), name);
        EXPECT_EQ(select.columnInt(1), n);
    }
    EXPECT_FALSE(select.step());
    EXPECT_FALSE(select.failed()) << select.error().message;
}

TEST_F(SqliteDatabaseTest, FailuresCarryTheEnginesNumberAndMessage) {
    struct Case {
        const char* sql;
        int number;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"SELEC name FROM t", ERROR, "syntax error"},
        {"SELECT name FROM missing", ERROR, "no such table: missing"},
        {"INSERT INTO t (name) VALUES (NULL)", CONSTRAINT, "NOT NULL constraint failed: t.name"},
        {"   -- only a comment", MISUSE, "no statement"},
    };
    for (const Case& c : cases) {
        SqliteStatement statement = db_.prepare(c.sql);
        EXPECT_FALSE(statement.run()) << c.sql;
        EXPECT_EQ(statement.error().number, c.number) << c.sql;
        EXPECT_NE(statement.error().message.find(c.message), std::string::npos) << statement.error().message;
    }
    EXPECT_FALSE(db_.exec("INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES (NULL)"));
    EXPECT_EQ(db_.error().number, CONSTRAINT);
    EXPECT_NE(db_.error().message.find("NOT NULL"), std::string::npos) << db_.error().message;
    EXPECT_TRUE(db_.exec("DELETE FROM t"));
    EXPECT_EQ(db_.error().number, 0) << "a success leaves no earlier failure behind";
    SqliteStatement outOfRange = db_.prepare("INSERT INTO t (name) VALUES (?)");
    EXPECT_FALSE(outOfRange.bindText(2, "x"));
    EXPECT_EQ(outOfRange.error().number, RANGE);
}

TEST_F(SqliteDatabaseTest, TheFirstFailureSticks) {
    SqliteStatement statement = db_.prepare("INSERT INTO t (name, n) VALUES (?, ?)");
    EXPECT_FALSE(statement.bindText(3, "no such place"));
    const SqliteError first = statement.error();
    // Later calls neither run the statement nor replace the error that explains why.
    EXPECT_FALSE(statement.bindText(1, "x"));
    EXPECT_FALSE(statement.step());
    EXPECT_FALSE(statement.run());
    EXPECT_EQ(statement.columnText(0), "");
    EXPECT_EQ(statement.error().number, first.number);
    EXPECT_EQ(statement.error().message, first.message);
    EXPECT_EQ(count(), 0);

    SqliteStatement broken = db_.prepare("SELEC");
    broken.reset();
    EXPECT_TRUE(broken.failed()) << "a statement never prepared cannot be made ready";
}

TEST_F(SqliteDatabaseTest, ReadsNeedARowInsideTheResult) {
    ASSERT_TRUE(insert("a", 1));
    const std::vector<std::pair<const char*, int>> cases = {
        {"before the first step", DONE}, {"after the last row", DONE}, {"outside the row", RANGE}};
    for (const auto& [when, number] : cases) {
        SqliteStatement select = db_.prepare("SELECT name, n FROM t");
        if (std::string(when) == "after the last row") {
            ASSERT_TRUE(select.step());
            ASSERT_FALSE(select.step());
        }
        if (std::string(when) == "outside the row") {
            ASSERT_TRUE(select.step());
            EXPECT_EQ(select.columnInt(2), 0);
        } else {
            EXPECT_EQ(select.columnText(0), "");
        }
        EXPECT_EQ(select.error().number, number) << when;
    }
    EXPECT_EQ(SqliteError::noRow().number, DONE);
    EXPECT_FALSE(SqliteError::noRow().message.empty());
}

TEST_F(SqliteDatabaseTest, AResetStatementRunsAgainWithNewValues) {
    SqliteStatement statement = db_.prepare("INSERT INTO t (name, n) VALUES (?, ?)");
    for (int i = 0; i < 3; ++i) {
        statement.reset();
        statement.bindText(1, "row" + std::to_string(i));
        statement.bindInt(2, i);
        ASSERT_TRUE(statement.run());
        EXPECT_EQ(db_.changes(), 1);
    }
    // Bindings do not outlive a reset: an unbound value is NULL.
    statement.reset();
    statement.bindInt(2, 9);
    EXPECT_FALSE(statement.run());
    EXPECT_EQ(statement.error().number, CONSTRAINT);
    statement.reset();
    EXPECT_FALSE(statement.failed());
    EXPECT_EQ(count(), 3);

    ASSERT_TRUE(db_.exec("UPDATE t SET n = 0"));
    EXPECT_EQ(db_.changes(), 3);
}

TEST_F(SqliteDatabaseTest, ATransactionKeepsItsWritesOnlyWhenCommitted) {
    {
        SqliteTransaction transaction(db_);
        ASSERT_TRUE(transaction.begun());
        ASSERT_TRUE(insert("dropped", 1));
    }
    EXPECT_EQ(count(), 0);
    {
        SqliteTransaction transaction(db_);
        ASSERT_TRUE(insert("kept", 2));
        ASSERT_TRUE(transaction.commit());
        EXPECT_FALSE(transaction.commit()) << "committed once";
    }
    // Written to the file, not only to this connection.
    db_.close();
    ASSERT_TRUE(db_.open(file_));
    SqliteStatement select = db_.prepare("SELECT name FROM t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnText(0), "kept");
    EXPECT_FALSE(select.step());

    // A transaction inside another cannot begin, and leaves the outer one alone.
    SqliteTransaction outer(db_);
    SqliteTransaction inner(db_);
    EXPECT_TRUE(outer.begun());
    EXPECT_FALSE(inner.begun());
    EXPECT_FALSE(inner.commit());
    EXPECT_TRUE(outer.commit());
}

// A connection that only reads (a folder the game may not write in) refuses every write
// and leaves the file as it was.
TEST_F(SqliteDatabaseTest, AConnectionThatOnlyReadsRefusesWrites) {
    ASSERT_TRUE(insert("kept", 1));
    db_.close();
    const std::string before = contents(file_);
    SqliteDatabase reader;
    ASSERT_TRUE(reader.open(file_, SqliteDatabase::Access::ReadOnly)) << reader.error().message;
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_FALSE(reader.exec("INSERT INTO t (name, n) VALUES ('refused', 2)"));
    EXPECT_EQ(reader.error().number, READONLY);
    reader.close();
    EXPECT_TRUE(contents(file_) == before) << "the file was written";
}

TEST(SqliteDatabaseOpenTest, WithoutAnOpenDatabaseEveryOperationFails) {
    SqliteDatabase db;
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.error().number, CANTOPEN);
    EXPECT_FALSE(db.exec("CREATE TABLE t (a)"));
    SqliteStatement statement = db.prepare("SELECT 1");
    EXPECT_FALSE(statement.step());
    EXPECT_EQ(statement.error().number, CANTOPEN);
    EXPECT_FALSE(statement.error().message.empty());
    EXPECT_EQ(db.changes(), 0);
    SqliteTransaction transaction(db);
    EXPECT_FALSE(transaction.begun());

    const fs::path folder = freshFolder("notOpen");
    EXPECT_FALSE(db.open(folder / "no such folder" / "test.db"));
    EXPECT_EQ(db.error().number, CANTOPEN);
    EXPECT_FALSE(db.open(folder)) << "a folder is no database file";
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

// The engine keeps a full path in a buffer of a few hundred bytes; a storage folder may
// lie deeper. Around that limit and far past it the file opens, its log and index work,
// and what was written is there the next time; a link in its place is refused as ever.
TEST(SqliteDatabaseOpenTest, AFileOfAPathLongerThanTheEngineTakesOpensAllTheSame) {
    const fs::path base = freshFolder("deep");
    const std::size_t limit = SqliteLongPath::engineLimit();
    for (const std::size_t length : {limit - 1, limit, limit + 1, std::size_t{600}, std::size_t{3900}}) {
        const fs::path file = deepFile(base / std::to_string(length), length, "status.db");
        ASSERT_EQ(file.native().size(), length);
        {
            SqliteDatabase db;
            ASSERT_TRUE(db.open(file)) << length << ": " << db.error().message << " " << db.systemError();
            ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL")) << length;
            ASSERT_TRUE(db.exec("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (7)")) << length;
        }
        SqliteDatabase again;
        ASSERT_TRUE(again.open(file)) << length;
        SqliteStatement select = again.prepare("SELECT n FROM t");
        ASSERT_TRUE(select.step()) << length;
        EXPECT_EQ(select.columnInt(0), 7) << length;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

        const fs::path outside = base / ("outside-" + std::to_string(length));
        write(outside, "someone else's");
        const fs::path linked = file.parent_path() / "linked.db";
        fs::create_symlink(outside, linked);
        SqliteDatabase refused;
        EXPECT_FALSE(refused.open(linked)) << length;
        EXPECT_EQ(contents(outside), "someone else's") << length;
        EXPECT_TRUE(fs::is_symlink(linked)) << length;
    }
}

// An open given up removes the log's index only where that open made it: one that was
// there is another connection's, which keeps reading and writing through it.
TEST(SqliteDatabaseOpenTest, AnOpenGivenUpRemovesOnlyTheIndexItMade) {
    const fs::path file = freshFolder("abandonIndex") / "test.db";
    const fs::path index = file.string() + "-shm";
    {
        SqliteDatabase alone;
        ASSERT_TRUE(alone.open(file));
        ASSERT_TRUE(alone.exec("PRAGMA journal_mode=WAL; CREATE TABLE t (a)"));
        alone.close();
        ASSERT_FALSE(fs::exists(index));
        ASSERT_TRUE(alone.open(file));
        ASSERT_TRUE(fs::exists(index));
        alone.abandon();
        EXPECT_FALSE(fs::exists(index)) << "the index this open made stayed";
    }
    SqliteDatabase other;
    ASSERT_TRUE(other.open(file));
    ASSERT_TRUE(fs::exists(index));
    SqliteDatabase db;
    ASSERT_TRUE(db.open(file));
    db.abandon();
    EXPECT_TRUE(fs::exists(index));
    EXPECT_TRUE(other.exec("INSERT INTO t VALUES (1)")) << other.error().message;
    SqliteStatement count = other.prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 1);
}

TEST(SqliteDatabaseOpenTest, AFileThatIsNoDatabaseFailsAtOpenAndIsLeftAlone) {
    const fs::path folder = freshFolder("garbage");
    const std::vector<std::string> garbage = {"x", std::string(4096, 'g'),
                                              "SQLite format 2\n" + std::string(2000, '\0')};
    for (const std::string& bytes : garbage) {
        const fs::path file = folder / "garbage.db";
        write(file, bytes);
        SqliteDatabase db;
        EXPECT_FALSE(db.open(file));
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(db.error().number, NOTADB);
        EXPECT_TRUE(db.error().isUnreadableFile());
        EXPECT_EQ(contents(file), bytes);
    }
    // An empty file is a database without pages yet, as the engine leaves a new one.
    write(folder / "empty.db", "");
    SqliteDatabase db;
    EXPECT_TRUE(db.open(folder / "empty.db"));
    EXPECT_TRUE(db.exec("CREATE TABLE t (a)"));
    const SqliteError cannotOpen{CANTOPEN, "unable to open database file"};
    EXPECT_FALSE(cannotOpen.isUnreadableFile()) << "only a file that is there can be unreadable";
}

// A named pipe where the engine looks for a journal a crash left: its open would wait for
// a writer that never comes. The open of the database fails at once instead, and the
// pipe is left as it is; a file of a long path is opened the same way.
TEST(SqliteDatabaseOpenTest, APipeWhereTheEngineLooksForAJournalFailsTheOpenWithoutWaiting) {
    const fs::path folder = freshFolder("pipe");
    for (const fs::path& file : {folder / "kept.db", deepFile(folder / "deep", 600, "kept.db")}) {
        {
            SqliteDatabase db;
            ASSERT_TRUE(db.open(file)) << file;
            ASSERT_TRUE(db.exec("CREATE TABLE t (a); INSERT INTO t VALUES (1)")) << file;
        }
        test_support::StuckFifo journal(file.string() + "-journal");
        SqliteDatabase db;
        EXPECT_FALSE(db.open(file)) << file;
        EXPECT_FALSE(journal.rescuedAReader()) << "the open waited on the pipe: " << file;
        EXPECT_EQ(fs::symlink_status(journal.path()).type(), fs::file_type::fifo) << file;
    }
}

// A character device where the engine looks for a journal a crash left (a terminal there
// would wait for its line): the open fails without opening it, and the device is left as
// it is. The device is the system's null device, which the engine, had it opened it,
// would read as an empty journal and open the file as if nothing stood there.
TEST(SqliteDatabaseOpenTest, ACharacterDeviceWhereTheEngineLooksForAJournalIsNeverOpened) {
    const fs::path file = freshFolder("device") / "kept.db";
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file));
        ASSERT_TRUE(db.exec("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
    }
    const fs::path journal = file.string() + "-journal";
    if (::mknod(journal.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
    }
    const int device = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (device < 0) GTEST_SKIP() << "no device can be opened in this folder: " << std::strerror(errno);
    ::close(device);

    SqliteDatabase db;
    EXPECT_FALSE(db.open(file));
    EXPECT_EQ(fs::symlink_status(journal).type(), fs::file_type::character);
}

// The engine's layer under a long path's files taken away, as if it could not be
// registered: no layer that opens without waiting can be set up over it. The open fails
// and says why, rather than fall back on the engine's default layer (which opens a pipe
// or a device and waits), and leaves no file of its own behind.
TEST(SqliteDatabaseOpenTest, AnOpenWithoutItsLayerThatOpensWithoutWaitingFailsAndSaysWhy) {
    const fs::path kept = deepFile(freshFolder("noLayer"), 600, "kept.db");
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(kept));
        ASSERT_TRUE(db.exec("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
    }
    const fs::path fresh = kept.parent_path() / "fresh.db";
    sqlite3_vfs* const below = sqlite3_vfs_find(SqliteLongPath::engineLayer());
    ASSERT_NE(below, nullptr);
    sqlite3_vfs_unregister(below);
    SqliteDatabase db;
    const bool keptOpened = db.open(kept);
    const bool freshOpened = db.open(fresh);
    sqlite3_vfs_register(below, 0);

    EXPECT_FALSE(keptOpened);
    EXPECT_FALSE(freshOpened);
    EXPECT_EQ(db.error().number, CANTOPEN);
    EXPECT_EQ(db.error().message,
              std::string("no layer that opens files without waiting could be set up over the database engine's "
                          "layer \"") +
                  SqliteLongPath::engineLayer() + "\"");
    EXPECT_FALSE(fs::exists(fresh));
    ASSERT_TRUE(db.open(kept)) << "the layer back, the file opens again";
}

// The layer that names a long path's file, refused by the engine, fails the open with
// that reason rather than opening through a layer the engine does not know; it is asked
// for again at the next open.
TEST(SqliteDatabaseOpenTest, ALayerForLongPathsTheEngineRefusesFailsTheOpenAndSaysWhy) {
    const fs::path file = deepFile(freshFolder("refusedLayer"), 600, "kept.db");
    SqliteLongPath::setRegistrationFault(SQLITE_NOMEM);
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file));
    EXPECT_EQ(db.error().number, CANTOPEN);
    EXPECT_EQ(db.error().message,
              "the layer that names a file of a long path could not be registered with the database engine (out of "
              "memory)");
    EXPECT_FALSE(fs::exists(file));
    SqliteLongPath::setRegistrationFault(SQLITE_OK);
    EXPECT_TRUE(db.open(file)) << db.error().message;
}

// Only the connections opened here refuse a pipe: one the process opens through the
// engine's own layer meets it as the engine does, and waits.
TEST(SqliteDatabaseOpenTest, AConnectionOpenedOutsideOpensItsFilesAsTheEngineDoes) {
    const fs::path file = freshFolder("outside") / "kept.db";
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file));
        ASSERT_TRUE(db.exec("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
    }
    test_support::StuckFifo journal(file.string() + "-journal", std::chrono::milliseconds(50));
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &outside, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(outside, "SELECT count(*) FROM t", nullptr, nullptr, nullptr);
    sqlite3_close(outside);
    EXPECT_TRUE(journal.rescuedAReader()) << "the engine's own open was changed for the whole process";
}

// A link in the file's place is refused, not followed: the file it leads to keeps its
// bytes and mode, and one it names that is not there is not made.
TEST(SqliteDatabaseOpenTest, ALinkInTheFilesPlaceIsRefusedAndItsTargetLeftAsItWas) {
    const fs::path folder = freshFolder("link");
    {
        SqliteDatabase other;
        ASSERT_TRUE(other.open(folder / "other.db"));
        ASSERT_TRUE(other.exec("CREATE TABLE other (a); INSERT INTO other VALUES (1)"));
    }
    constexpr fs::perms MODE = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(folder / "other.db", MODE);
    const std::string bytes = contents(folder / "other.db");
    fs::create_symlink(folder / "other.db", folder / "linked.db");
    fs::create_symlink(folder / "nothing.db", folder / "dangling.db");
    for (const char* name : {"linked.db", "dangling.db"}) {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(folder / name)) << name;
        EXPECT_FALSE(db.isOpen()) << name;
        EXPECT_FALSE(db.exec("CREATE TABLE mine (a)")) << name;
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    }
    EXPECT_EQ(contents(folder / "other.db"), bytes);
    EXPECT_EQ(fs::status(folder / "other.db").permissions(), MODE);
    EXPECT_FALSE(fs::exists(folder / "nothing.db"));
    EXPECT_FALSE(fs::exists(folder / "other.db-wal"));
}

// The files this process holds open in `folder` (by its canonical path): each one's name,
// marked "(deleted)" once it has none there any more, and its mode.
std::vector<std::string> openFilesIn(const fs::path& folder) {
    const std::string prefix = fs::canonical(folder).string() + "/";
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code failure;
        const std::string target = fs::read_symlink(entry.path(), failure).string();
        struct stat info {};
        if (failure || target.rfind(prefix, 0) != 0 || ::stat(entry.path().c_str(), &info) != 0) continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", info.st_mode & 0777);
        found.push_back(fs::path(target).filename().string() + " " + mode);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A file whose log lies without the log's index, in a folder where the engine cannot make
// one, opens for reading from a private copy: the log's commits are read and every change
// is refused; the copies are the owner's alone and already gone from the temporary folder
// once the connection holds them, and the file and log stay as they were. A file and log
// too large together for a copy fail the open, saying so, and leave nothing behind.
TEST(SqliteDatabaseOpenTest, ALogWithoutItsIndexWhereNoneCanBeMadeIsReadFromAPrivateCopy) {
    const fs::path folder = freshFolder("copyToRead");
    const fs::path file = folder / "test.db";
    const fs::path log = file.string() + "-wal";
    {
        // A run killed after its second commit: its log never taken in.
        sqlite3* killed = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &killed), SQLITE_OK);
        sqlite3_db_config(killed, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(killed, "PRAGMA journal_mode=WAL; CREATE TABLE t (n); INSERT INTO t VALUES (1)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(killed);
    }
    fs::remove(file.string() + "-shm");
    ASSERT_TRUE(fs::exists(log));
    const std::string fileBytes = contents(file);
    const std::string logBytes = contents(log);
    const test_support::TemporaryFolderAt temporary(folder.parent_path() / "copyToRead-tmp");
    {
        const test_support::ReadOnlyFolder readOnly(folder);
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, SqliteDatabase::Access::ReadOnly)) << db.error().message << " " << db.systemError();
        EXPECT_TRUE(db.isReadOnly());
        SqliteStatement select = db.prepare("SELECT n FROM t");
        ASSERT_TRUE(select.step()) << select.error().message;
        EXPECT_EQ(select.columnInt(0), 1);
        EXPECT_FALSE(db.exec("INSERT INTO t VALUES (2)"));
        EXPECT_EQ(openFilesIn(temporary.path()),
                  (std::vector<std::string>{"test.db (deleted) 600", "test.db-wal (deleted) 600"}));
        EXPECT_EQ(temporary.held(), "");
    }
    EXPECT_TRUE(contents(file) == fileBytes);
    EXPECT_TRUE(contents(log) == logBytes);
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));

    fs::resize_file(log, SqliteCopyToRead::MAX_BYTES - fileBytes.size() + 1);
    const test_support::ReadOnlyFolder readOnly(folder);
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file, SqliteDatabase::Access::ReadOnly));
    EXPECT_EQ(db.systemError(), EFBIG);
    EXPECT_EQ(temporary.held(), "");
}

// A file without a log, in a folder where the engine can make neither a log nor its index,
// is read as it stands, never from a copy: a file larger than a copy may be opens all the
// same, nothing of it goes to the temporary folder, and nothing is made beside it.
TEST(SqliteDatabaseOpenTest, AFileWithoutALogWhereNoIndexCanBeMadeIsReadAsItStandsHoweverLarge) {
    const fs::path folder = freshFolder("readAsItStands");
    const fs::path file = folder / "test.db";
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file));
        ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL; CREATE TABLE t (n); INSERT INTO t VALUES (1)"));
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    // Grown past what a copy takes; the engine reads the pages its header counts.
    fs::resize_file(file, SqliteCopyToRead::MAX_BYTES + 1);
    const test_support::TemporaryFolderAt temporary(folder.parent_path() / "readAsItStands-tmp");
    const test_support::ReadOnlyFolder readOnly(folder);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(file, SqliteDatabase::Access::ReadOnly)) << db.error().message << " " << db.systemError();
    EXPECT_TRUE(db.isReadOnly());
    SqliteStatement select = db.prepare("SELECT n FROM t");
    ASSERT_TRUE(select.step()) << select.error().message;
    EXPECT_EQ(select.columnInt(0), 1);
    EXPECT_TRUE(openFilesIn(temporary.path()).empty());
    EXPECT_EQ(temporary.held(), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

bool openAsTheGameDoes(SqliteDatabase& db, const fs::path& file) {
    return db.open(file) &&
           db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE IF NOT EXISTS t (v INTEGER)") &&
           db.leaveSyncsToStorage();
}

std::int64_t rowsIn(const fs::path& file) {
    SqliteDatabase reader;
    if (!reader.open(file, SqliteDatabase::Access::Existing)) return -1;
    SqliteStatement count = reader.prepare("SELECT count(*) FROM t");
    return count.step() ? count.columnInt(0) : -1;
}

// A connection that leaves its syncs to the storage layer never syncs on the thread that
// commits and closes: not at the first commit of a new file, nor at one after the storage
// layer's sync of the one before, nor at its close, nor at the first commit of the file
// opened again. Only its start, which the program does before its first frame, does.
TEST(SqliteDatabaseSyncTest, CommitsLeftToTheStorageLayerNeverSyncOnTheCommittingThread) {
    const fs::path file = freshFolder("CommitsLeftToTheStorageLayer") / "test.db";
    const SyncsOfThisThread syncs;
    int value = 0;
    for (const char* session : {"a new file", "the file opened again"}) {
        SCOPED_TRACE(session);
        SqliteDatabase db;
        ASSERT_TRUE(openAsTheGameDoes(db, file)) << db.error().message;
        const std::ptrdiff_t atTheStart = syncs.count();
        const std::size_t storageSyncs = syncs.storage().synced().size();
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (" + std::to_string(++value) + ")"));
        ASSERT_TRUE(syncsSettled());
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (" + std::to_string(++value) + ")"));
        ASSERT_TRUE(db.closeWithin(std::chrono::steady_clock::now() + test_support::SETTLE_BOUND));
        EXPECT_EQ(syncs.count(), atTheStart);
        EXPECT_GE(syncs.storage().synced().size(), storageSyncs + 3) << "the log's after each commit, the file's";
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    }
    EXPECT_EQ(rowsIn(file), value);
}

// A close that could not finish without a sync on its thread, or whose file the disk did
// not keep, leaves the connection open and the log beside the file, with every commit:
// its deadline passes while the log's sync is held up (a slow disk); another connection
// reads an older state of the log, which keeps part of it out of the file; the sync of
// the file fails. Only the failed sync is told.
TEST(SqliteDatabaseSyncTest, ACloseThatCannotFinishKeepsTheLogWhole) {
    enum class Disk { Slow, Read, Failing };
    for (const Disk kind : {Disk::Slow, Disk::Read, Disk::Failing}) {
        const char* name = kind == Disk::Slow   ? "CloseOnASlowDisk"
                           : kind == Disk::Read ? "CloseBesideAReader"
                                                : "CloseOnAFailingDisk";
        SCOPED_TRACE(name);
        const fs::path file = freshFolder(name) / "test.db";
        const fs::path log = file.string() + "-wal";
        ErrorCapture errors;
        ScriptedDisk disk;
        SqliteDatabase db;
        ASSERT_TRUE(openAsTheGameDoes(db, file)) << db.error().message;
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (1)"));
        SqliteDatabase reader;
        ASSERT_TRUE(reader.open(file, SqliteDatabase::Access::Existing));
        if (kind == Disk::Slow) disk.hold(log);
        if (kind == Disk::Read) {
            ASSERT_TRUE(reader.exec("BEGIN; SELECT count(*) FROM t"));
        }
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES (2)"));
        if (kind == Disk::Failing) {
            ASSERT_TRUE(syncsSettled());
            disk.fail(file);
        }
        EXPECT_FALSE(db.closeWithin(std::chrono::steady_clock::now() +
                                    (kind == Disk::Slow ? std::chrono::milliseconds(50) : test_support::SETTLE_BOUND)));
        disk.release(log);
        ASSERT_TRUE(syncsSettled());
        reader.close();
        EXPECT_TRUE(fs::exists(log));
        EXPECT_EQ(rowsIn(file), 2);
        const std::vector<std::string> told =
            kind == Disk::Failing ? std::vector<std::string>{"Cannot sync " + file.string() + ": " +
                                                             std::to_string(EIO) + " " + std::strerror(EIO)}
                                  : std::vector<std::string>{};
        EXPECT_EQ(errors.messages(), told);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
