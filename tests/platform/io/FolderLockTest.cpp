#include "platform/io/FolderLock.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

extern char** environ;

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::FolderLock;
namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
protected:
    FolderLockTest() {
        fs::remove_all(root_);
        fs::create_directories(folder_);
    }
    ~FolderLockTest() override {
        // The read-only folder, given back its bits so that it can be cleared.
        std::error_code ignored;
        fs::permissions(root_ / "read-only", fs::perms::owner_all, ignored);
    }

    fs::path root_ = test_support::scratchFolder("FolderLock");
    fs::path folder_ = root_ / "storage";
};

// Whoever takes the folder second is refused at once, whatever name it reaches the folder
// by, as long as the first lock lives; once it is gone, the folder can be taken again.
// Each take is an open file of its own, so two takes in one process conflict as two
// processes do.
TEST_F(FolderLockTest, ASecondTakeIsRefusedUntilTheFirstLockIsGone) {
    fs::create_directory_symlink(folder_, root_ / "link");
    FolderLock first = FolderLock::take(folder_);
    ASSERT_TRUE(first.held()) << first.error();
    EXPECT_EQ(first.error(), 0);
    for (const fs::path& name : {folder_, root_ / "link", folder_ / "." / ".." / "storage"}) {
        const FolderLock second = FolderLock::take(name);
        EXPECT_FALSE(second.held()) << name;
        EXPECT_EQ(second.error(), EWOULDBLOCK) << name;
    }
    FolderLock moved = std::move(first);
    EXPECT_FALSE(FolderLock::take(folder_).held()) << "a moved lock is still held";
    moved = FolderLock();
    EXPECT_TRUE(FolderLock::take(folder_).held()) << "the lock went with its last holder";
}

// The folder is opened for reading only: one nobody may write in is locked all the same
// (a privileged user may write anywhere; the row holds either way). What cannot be opened
// as a folder is not locked, and says why.
TEST_F(FolderLockTest, AFolderThatCannotBeWrittenIsLockedAndWhatIsNoFolderIsNot) {
    const fs::path readOnly = root_ / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(root_ / "a-file") << "not a folder";
    const struct {
        fs::path folder;
        int error;
    } cases[] = {
        {readOnly, 0},
        {root_ / "missing", ENOENT},
        {root_ / "a-file", ENOTDIR},
    };
    for (const auto& [folder, error] : cases) {
        const FolderLock lock = FolderLock::take(folder);
        EXPECT_EQ(lock.held(), error == 0) << folder;
        EXPECT_EQ(lock.error(), error) << folder;
    }
}

// A program started while the lock is held (the system's browser, say) may outlive this
// one: it is not handed the lock, which goes when its holder lets go of it.
TEST_F(FolderLockTest, AProgramStartedWhileTheLockIsHeldDoesNotKeepIt) {
    FolderLock lock = FolderLock::take(folder_);
    ASSERT_TRUE(lock.held());
    std::vector<std::string> words{"sleep", "30"};
    std::vector<char*> arguments{words[0].data(), words[1].data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, arguments.data(), environ), 0);
    lock = FolderLock();
    const bool free = FolderLock::take(folder_).held();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(free) << "the program started kept the lock";
}

// A lock is on the folder it took, not on a name: once the folder is removed and made
// again, the lock is on none that the name reaches.
TEST_F(FolderLockTest, ALockIsOnTheFolderItTookNotOnItsName) {
    const FolderLock lock = FolderLock::take(folder_);
    ASSERT_TRUE(lock.held());
    EXPECT_TRUE(lock.locks(folder_));
    EXPECT_TRUE(lock.locks(folder_ / "."));
    EXPECT_FALSE(lock.locks(root_));
    fs::remove(folder_);
    EXPECT_FALSE(lock.locks(folder_)) << "removed";
    fs::create_directories(folder_);
    EXPECT_FALSE(lock.locks(folder_)) << "made again";
    EXPECT_FALSE(FolderLock().locks(folder_));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
