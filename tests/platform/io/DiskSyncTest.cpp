#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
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
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::AppFolders;
using platform::io::DiskSync;
using platform::io::FileStore;
using platform::io::SqliteDatabase;
using platform::io::SqliteStatement;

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

// What the disk was asked to sync, in order, and on which thread.
class SlowDisk {
public:
    explicit SlowDisk(std::chrono::milliseconds delay, std::errc answer = {}) {
        DiskSync::setSyncHook([this, delay, answer](const fs::path& path) {
            {
                const std::lock_guard lock(mutex_);
                synced_.push_back(path);
                threads_.push_back(std::this_thread::get_id());
            }
            std::this_thread::sleep_for(delay);
            return answer;
        });
    }
    ~SlowDisk() {
        DiskSync::settle(10s);
        DiskSync::setSyncHook({});
    }
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    std::vector<fs::path> synced() const {
        const std::lock_guard lock(mutex_);
        return synced_;
    }
    bool allOffThe(std::thread::id caller) const {
        const std::lock_guard lock(mutex_);
        return !threads_.empty() && std::ranges::none_of(threads_, [caller](auto id) { return id == caller; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<fs::path> synced_;
    std::vector<std::thread::id> threads_;
};

template <class Call>
std::chrono::steady_clock::duration timed(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
}

// A database as the game keeps it: a write-ahead log whose commits are not synced.
void openAsTheGameDoes(SqliteDatabase& db, const fs::path& file) {
    ASSERT_TRUE(db.open(file));
    ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(db.exec("PRAGMA synchronous=NORMAL"));
    ASSERT_TRUE(db.exec("CREATE TABLE t (v INTEGER)"));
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

// A disk that takes half a second a sync holds up no save: the file and the database
// commit are there for every reader when the call returns, and the syncs follow on
// another thread, in the order they were asked for, the file's bytes before its folder's
// entry; the database's log is taken into its file and synced.
TEST_F(DiskSyncTest, ASaveReturnsBeforeItsSlowSyncsAndIsReadAtOnce) {
    const SlowDisk disk(SLOW_SYNC);
    const fs::path first = storage_ / "level";
    const fs::path second = storage_ / "completed";
    EXPECT_LT(timed([&] { EXPECT_TRUE(FileStore::writeText(first, "new")); }), QUICK);
    EXPECT_EQ(contents(first), "new");
    EXPECT_LT(timed([&] { EXPECT_TRUE(FileStore::writeText(second, "1")); }), QUICK);

    const fs::path database = storage_ / "status.db";
    SqliteDatabase db;
    openAsTheGameDoes(db, database);
    EXPECT_LT(timed([&] { EXPECT_TRUE(db.exec("INSERT INTO t VALUES (7)")); }), QUICK);
    EXPECT_EQ(valueIn(database), 7);

    ASSERT_TRUE(DiskSync::settle(10s));
    const std::vector<fs::path> synced = disk.synced();
    ASSERT_GE(synced.size(), 5u);
    EXPECT_EQ(std::vector<fs::path>(synced.begin(), synced.begin() + 4),
              (std::vector<fs::path>{first, storage_, second, storage_}));
    EXPECT_EQ(synced.back(), database);
    EXPECT_TRUE(disk.allOffThe(std::this_thread::get_id()));
    // The checkpoint took the log's commit into the file itself.
    const fs::path copy = storage_ / "copy.db";
    fs::copy_file(database, copy);
    EXPECT_EQ(valueIn(copy), 7);
    EXPECT_TRUE(told_.empty());
}

// A sync that fails after the save returned is told as a failed write is, by the next
// save (or when the caller settles, as the stop does): the file's, and the database's
// checkpoint.
TEST_F(DiskSyncTest, ASyncThatFailsAfterTheSaveIsToldAsAFailedWrite) {
    ErrorCapture errors;
    const fs::path file = storage_ / "level";
    DiskSync::setSyncHook([file](const fs::path& path) { return path == file ? std::errc::io_error : std::errc{}; });
    EXPECT_TRUE(FileStore::writeText(file, "new"));
    EXPECT_EQ(contents(file), "new");
    EXPECT_TRUE(told_.empty());
    // Told by a later save once the thread has met it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (told_.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(FileStore::writeText(storage_ / "completed", "1"));
    }
    EXPECT_EQ(told_, std::vector<std::string>{file.string() + " " + std::to_string(EIO)});
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"Cannot sync " + file.string() + ": " + std::to_string(EIO) +
                                                          " " + std::strerror(EIO)});
    DiskSync::settle(10s);
    const SlowDisk disk(0ms, std::errc::io_error);

    told_.clear();
    const fs::path database = storage_ / "status.db";
    SqliteDatabase db;
    openAsTheGameDoes(db, database);
    EXPECT_TRUE(db.exec("INSERT INTO t VALUES (7)"));
    DiskSync::settle(10s);
    ASSERT_FALSE(told_.empty());
    EXPECT_EQ(told_.back(), database.string() + " " + std::to_string(EIO));
}

// The program's stop waits for what is pending, but not for ever.
TEST_F(DiskSyncTest, SettlingWaitsForThePendingSyncsWithinItsBound) {
    const SlowDisk disk(SLOW_SYNC);
    EXPECT_TRUE(FileStore::writeText(storage_ / "level", "new"));
    EXPECT_LT(timed([] { EXPECT_FALSE(DiskSync::settle(50ms)); }), QUICK);
    EXPECT_TRUE(DiskSync::settle(10s));
    EXPECT_EQ(disk.synced().size(), 2u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
