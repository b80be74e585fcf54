/*
 * Checks the reasons FolderCheck gives for a folder that cannot be used, or nullopt for one that
 * can. The writing check makes missing folders and tries a file in them, while the reading check
 * changes nothing, so the same path can get different answers from the two. The fixture rebuilds
 * its folder before each test.
 */
#include "platform/io/FolderCheck.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::FolderCheck;
namespace fs = std::filesystem;

class FolderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(file_) << "a file";
    }
    void TearDown() override {
        // The test's read-only folder, given back its bits so that it can be cleared.
        std::error_code ignored;
        // Most tests have no such folder; the error_code overload keeps that from throwing.
        fs::permissions(folder_ / "read-only", fs::perms::owner_all, ignored);
    }

    fs::path folder_ = test_support::scratchFolder("FolderCheck") / "checks";
    // Built from folder_, so it must be declared after it: members are initialised in the order of
    // their declaration.
    fs::path file_ = folder_ / "a-file";
};

// The reason, or nothing; a reason that names the system's error gives its text too.
TEST_F(FolderCheckTest, AFolderToWriteInIsMadeAndTriedWithARealFile) {
    const struct {
        fs::path folder;
        std::optional<std::string> why;
    } cases[] = {
        {folder_, std::nullopt},
        {folder_ / "new" / "nested", std::nullopt},
        {file_, "is not a folder"},
        {file_ / "below", "cannot be made (Not a directory)"},
        {"/proc/pelagrin-no-such-folder", "cannot be made (No such file or directory)"},
        // Nobody makes files here, a privileged user neither.
        {"/sys", "cannot be written (Permission denied)"},
    };
    // A path below a file fails here when its folder is to be made; for reading, the same path
    // just does not exist.
    for (const auto& [folder, why] : cases) EXPECT_EQ(FolderCheck::whyNotWritable(folder), why) << folder;
    EXPECT_TRUE(fs::is_directory(folder_ / "new" / "nested"));
    // The try leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "new" / "nested"), fs::directory_iterator()), 0);
}

TEST_F(FolderCheckTest, PermissionBitsThatForbidWritingAreHeardWhereTheyBind) {
    const auto readOnly = folder_ / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Asks the system instead of looking at the bits, because root may write despite them and the
    // expected refusals would not come.
    if (::access(readOnly.c_str(), W_OK) == 0) GTEST_SKIP() << "a privileged user writes past permission bits";
    EXPECT_EQ(FolderCheck::whyNotWritable(readOnly), "cannot be written (Permission denied)");
    EXPECT_EQ(FolderCheck::whyNotReadable(readOnly), std::nullopt);
    // Listing needs the read bit, which the folder had until now; without any bits reading is
    // refused too.
    fs::permissions(readOnly, fs::perms::none);
    EXPECT_EQ(FolderCheck::whyNotReadable(readOnly), "cannot be read (Permission denied)");
}

TEST_F(FolderCheckTest, AFolderToReadMustExistAndBeAFolder) {
    const struct {
        fs::path folder;
        std::optional<std::string> why;
    } cases[] = {
        {folder_, std::nullopt},
        {folder_ / "missing", "does not exist"},
        {file_, "is not a folder"},
        {file_ / "below", "does not exist"},
    };
    for (const auto& [folder, why] : cases) EXPECT_EQ(FolderCheck::whyNotReadable(folder), why) << folder;
    // Reading never makes anything.
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
