#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "support/MainThreadSyncs.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using bench_support::mainThreadSyncs;

namespace fs = std::filesystem;

// The syncs of the main thread are counted whoever makes them there, this program or the
// database engine's shared library; another thread's are not.
TEST(MainThreadSyncsTest, OnlyTheMainThreadsSyncsCountWhoeverMakesThem) {
    const fs::path folder = test_support::scratchFolder("MainThreadSyncs");
    fs::create_directories(folder);
    const int fd = ::open((folder / "file").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    int before = mainThreadSyncs();
    EXPECT_EQ(::fsync(fd), 0);
    EXPECT_EQ(::fdatasync(fd), 0);
    EXPECT_EQ(mainThreadSyncs() - before, 2);

    before = mainThreadSyncs();
    std::thread([fd] {
        ::fsync(fd);
        ::fdatasync(fd);
    }).join();
    EXPECT_EQ(mainThreadSyncs(), before) << "another thread's syncs were counted";
    ::close(fd);

    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "test.db").c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, "PRAGMA synchronous=FULL; CREATE TABLE t (a)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    before = mainThreadSyncs();
    // A commit in a rollback journal syncs the journal and the file.
    EXPECT_EQ(sqlite3_exec(database, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_GE(mainThreadSyncs() - before, 2) << "the engine's syncs passed uncounted";
    sqlite3_close(database);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
