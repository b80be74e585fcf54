#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/DiskSync.h"
#include "platform/io/FileStore.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteStatement.h"
#include "support/ScriptedDisk.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::AppFolders;
using platform::io::DiskSync;
using platform::io::FileStore;
using platform::io::SqliteDatabase;
using platform::io::SqliteStatement;
using test_support::eventually;
using test_support::ScriptedDisk;
using test_support::syncsSettled;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto SLOW_SYNC = 500ms;
// A call that waited for a sync of SLOW_SYNC took at least that; one that did not takes
// a few milliseconds.
constexpr auto QUICK = 250ms;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Call>
std::chrono::steady_clock::duration timed(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
}

// A database as the game keeps it: a write-ahead log whose commits are synced by the
// storage layer's thread.
void openAsTheGameDoes(SqliteDatabase& db, const fs::path& file) {
    ASSERT_TRUE(db.open(file));
    ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(db.exec("PRAGMA synchronous=NORMAL"));
    ASSERT_TRUE(db.exec("CREATE TABLE t (v INTEGER)"));
    ASSERT_TRUE(db.leaveSyncsToStorage()) << db.error().message;
}

int valueIn(const fs::path& file) {
    SqliteDatabase reader;
    if (!reader.open(file, SqliteDatabase::Access::Existing)) return -1;
    SqliteStatement select = reader.prepare("SELECT v FROM t");
    return select.step() ? static_cast<int>(select.columnInt(0)) : -1;
}

class DiskSyncTest : public ::testing::Test {
protected:
    DiskSyncTest() {
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        AppFolders::setStorageFolder(storage_);
        FileStore::setStorageWriteFailed([this](const fs::path& path, const FileStore::FileError& cause) {
            told_.push_back(path.string() + " " + std::to_string(cause.number));
        });
    }
    ~DiskSyncTest() override { AppFolders::setStorageFolder({}); }

    fs::path storage_ = test_support::scratchFolder("DiskSyncTest") / "storage";
    std::vector<std::string> told_;
};

// A disk that takes its time holds up no save: the file and the database commit are there
// for every reader when the call returns, and the syncs follow on another thread, in the
// order they were asked for, the file's bytes before its folder's entry, then the
// database's log.
TEST_F(DiskSyncTest, ASaveReturnsBeforeItsSlowSyncsAndIsReadAtOnce) {
    ScriptedDisk disk;
    const fs::path database = storage_ / "status.db";
    const fs::path log = storage_ / "status.db-wal";
    SqliteDatabase db;
    openAsTheGameDoes(db, database);
    disk.slow(SLOW_SYNC);
    const fs::path first = storage_ / "level";
    const fs::path second = storage_ / "completed";
    EXPECT_LT(timed([&] { EXPECT_TRUE(FileStore::writeText(first, "new")); }), QUICK);
    EXPECT_EQ(contents(first), "new");
    EXPECT_LT(timed([&] { EXPECT_TRUE(FileStore::writeText(second, "1")); }), QUICK);
    EXPECT_LT(timed([&] { EXPECT_TRUE(db.exec("INSERT INTO t VALUES (7)")); }), QUICK);
    EXPECT_EQ(valueIn(database), 7);

    ASSERT_TRUE(syncsSettled());
    EXPECT_EQ(disk.paths(), (std::vector<fs::path>{first, storage_, second, storage_, log}));
    EXPECT_TRUE(std::ranges::none_of(
        disk.synced(), [](const ScriptedDisk::Synced& done) { return done.thread == std::this_thread::get_id(); }));
    EXPECT_TRUE(told_.empty());
}

// A sync that fails after its save returned is told as a failed write is: by the next save,
// or, when no save comes, by the stop's wait alone; a file's, its folder's entry that holds
// the file's rename (told as the file's: the save may vanish at a power loss), and the
// database's log's, named as the log.
TEST_F(DiskSyncTest, ASyncThatFailsAfterTheSaveIsToldByTheNextSaveOrByTheStop) {
    const fs::path database = storage_ / "status.db";
    const fs::path log = storage_ / "status.db-wal";
    const fs::path file = storage_ / "level";
    const struct {
        const char* name;
        fs::path failing;
        fs::path told;
        bool toldByTheNextSave;
    } cases[] = {
        {"a file, told by the next save", file, file, true},
        {"a file, told by the stop", file, file, false},
        {"its folder's entry, told by the stop", storage_, file, false},
        {"the database's log, told by the stop", log, log, false},
    };
    for (const auto& [name, failing, told, toldByTheNextSave] : cases) {
        SCOPED_TRACE(name);
        told_.clear();
        ErrorCapture errors;
        ScriptedDisk disk;
        SqliteDatabase db;
        openAsTheGameDoes(db, database);
        disk.fail(failing);
        // Held until the save has returned: the save itself cannot tell it.
        disk.hold(failing);
        if (failing == log) {
            EXPECT_TRUE(db.exec("INSERT INTO t VALUES (7)"));
        } else {
            EXPECT_TRUE(FileStore::writeText(file, "new"));
        }
        EXPECT_TRUE(told_.empty());
        disk.release(failing);
        if (toldByTheNextSave) {
            EXPECT_TRUE(eventually([&] {
                EXPECT_TRUE(FileStore::writeText(storage_ / "completed", "1"));
                return !told_.empty();
            }));
        } else {
            ASSERT_TRUE(eventually([&] { return DiskSync::pending().empty(); }));
            EXPECT_TRUE(told_.empty()) << "told before the stop";
            ASSERT_TRUE(syncsSettled());
        }
        EXPECT_EQ(told_, std::vector<std::string>{told.string() + " " + std::to_string(EIO)});
        EXPECT_EQ(errors.messages(), std::vector<std::string>{"Cannot sync " + told.string() + ": " +
                                                              std::to_string(EIO) + " " + std::strerror(EIO)});
        ASSERT_TRUE(syncsSettled());
        db.close();
        fs::remove(database);
    }
}

// The program's stop waits for what is pending, and names it when its bound passes first:
// a file, and the database's log by its own name.
TEST_F(DiskSyncTest, SettlingWaitsForThePendingSyncsWithinItsBound) {
    ScriptedDisk disk;
    SqliteDatabase db;
    openAsTheGameDoes(db, storage_ / "status.db");
    ASSERT_TRUE(syncsSettled());
    const std::size_t before = disk.paths().size();
    disk.slow(SLOW_SYNC);
    const fs::path file = storage_ / "level";
    const fs::path log = storage_ / "status.db-wal";
    EXPECT_TRUE(FileStore::writeText(file, "new"));
    EXPECT_TRUE(db.exec("INSERT INTO t VALUES (7)"));
    EXPECT_FALSE(DiskSync::settle(10ms));
    EXPECT_EQ(DiskSync::pending(), (std::vector<fs::path>{file, log}));
    EXPECT_TRUE(syncsSettled());
    const std::vector<fs::path> synced = disk.paths();
    EXPECT_EQ(std::vector<fs::path>(synced.begin() + static_cast<std::ptrdiff_t>(before), synced.end()),
              (std::vector<fs::path>{file, storage_, log}));
    EXPECT_TRUE(DiskSync::pending().empty());
}

// A fork (the window's link opener) while a sync is held up goes on at once. The child
// syncs its own writes on its own thread, starting none, and the parent's failures stay
// the parent's to tell.
TEST_F(DiskSyncTest, AForkDuringASlowSyncGoesOnAndTheChildSyncsItsOwnWrites) {
    ScriptedDisk disk;
    const fs::path failed = storage_ / "failed";
    const fs::path held = storage_ / "held";
    const fs::path childs = storage_ / "childs";
    disk.fail(failed);
    disk.hold(failed);
    disk.hold(held);
    ASSERT_TRUE(FileStore::writeText(failed, "x"));
    ASSERT_TRUE(eventually([&] { return disk.holding() == failed; }));
    ASSERT_TRUE(FileStore::writeText(held, "x"));
    // The failure is known once the thread is at the next hold, and not told yet.
    disk.release(failed);
    ASSERT_TRUE(eventually([&] { return disk.holding() == held; }));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool wrote = FileStore::writeText(childs, "x");
        const std::vector<ScriptedDisk::Synced> synced = disk.synced();
        const bool ownThread = std::ranges::any_of(synced, [&](const ScriptedDisk::Synced& done) {
            return done.path == childs && done.thread == std::this_thread::get_id();
        });
        ::_exit(wrote && ownThread && told_.empty() ? 0 : 1);
    }
    const fs::path heldAtTheFork = disk.holding();
    disk.release(held);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(heldAtTheFork, held) << "the fork waited for the sync";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not sync its write itself, or told the parent's failure";
    EXPECT_TRUE(syncsSettled());
    EXPECT_EQ(told_, std::vector<std::string>{failed.string() + " " + std::to_string(EIO)});
}

// A database set aside (moved, with its log) between a commit and the sync of it has
// nothing made in its place: the sync is of the log the commit wrote to.
TEST_F(DiskSyncTest, ADatabaseSetAsideBeforeItsSyncIsNotMadeAgain) {
    ScriptedDisk disk;
    const fs::path database = storage_ / "status.db";
    const fs::path log = storage_ / "status.db-wal";
    SqliteDatabase db;
    openAsTheGameDoes(db, database);
    disk.hold(log);
    EXPECT_TRUE(db.exec("INSERT INTO t VALUES (7)"));
    ASSERT_TRUE(eventually([&] { return disk.holding() == log; }));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::rename(database.string() + suffix, storage_ / (std::string("aside.db") + suffix));
    }
    disk.release(log);
    EXPECT_TRUE(syncsSettled());
    EXPECT_FALSE(fs::exists(database));
    EXPECT_FALSE(fs::exists(database.string() + "-wal"));
    EXPECT_TRUE(told_.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
