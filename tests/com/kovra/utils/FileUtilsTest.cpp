#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "com/kovra/utils/FileUtils.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "support/ReadOnlyFolder.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::utils::FileUtils;
using platform::core::ErrorCapture;
using platform::io::AppFolders;

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path root = test_support::scratchFolder("FileUtilsTest");
        fs::remove_all(root);
        app_ = root / "app";
        storage_ = root / "storage";
        fs::create_directories(app_);
        fs::create_directories(storage_);
        AppFolders::setApplicationFolder(app_);
        AppFolders::setStorageFolder(storage_);
    }

    std::string stored(const std::string& name) const { return storage_.string() + "/" + name; }
    std::string contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path app_;
    fs::path storage_;
};

TEST_F(FileUtilsTest, IntegerAndTextFilesHoldExactlyTheirBytes) {
    ErrorCapture capture;
    EXPECT_TRUE(FileUtils::saveIntegerToFile(stored("level"), 7));
    EXPECT_EQ(contents(stored("level")), std::string("\x00\x00\x00\x07", 4));
    EXPECT_EQ(FileUtils::loadInt(stored("level")), 7);
    EXPECT_TRUE(FileUtils::saveIntegerToFile(stored("level"), -1));
    EXPECT_EQ(contents(stored("level")), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(FileUtils::loadInt(stored("level")), -1);

    EXPECT_TRUE(FileUtils::saveStringDataToFile(stored("completed"), "a longer old content"));
    EXPECT_TRUE(FileUtils::saveStringDataToFile(stored("completed"), "1"));
    EXPECT_EQ(contents(stored("completed")), "\x31");
    EXPECT_EQ(FileUtils::loadData(stored("completed")), "1");
    EXPECT_TRUE(FileUtils::saveStringDataToFile(stored("firstTime"), ""));
    EXPECT_EQ(fs::file_size(stored("firstTime")), 0u);
    EXPECT_EQ(FileUtils::loadData(stored("firstTime")), "");

    // Text is UTF-8 both ways; data files of the application folder read as bytes too.
    std::ofstream(app_ / "soundData", std::ios::binary) << "<sounds>\xC3\xA9</sounds>";
    EXPECT_EQ(FileUtils::loadData(app_.string() + "/soundData"), "<sounds>\xC3\xA9</sounds>");
    EXPECT_EQ(FileUtils::loadByteArrayDataToFile(app_.string() + "/soundData").size(), 19u);
    // A folder the progress goes into is made on the first write.
    EXPECT_TRUE(FileUtils::saveIntegerToFile(stored("sub/level"), 3));
    EXPECT_EQ(FileUtils::loadInt(stored("sub/level")), 3);
    EXPECT_TRUE(capture.empty());
}

TEST_F(FileUtilsTest, FailuresAreReportedWithANeutralAnswer) {
    const std::string missing = stored("level");
    const std::string noFolder = "/no/such/folder/level";
    {
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadData(missing), std::nullopt);
        EXPECT_EQ(FileUtils::loadInt(missing), 0);
        EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Missing file " + missing, "Missing file " + missing}));
    }
    {
        ErrorCapture capture;
        EXPECT_TRUE(FileUtils::loadByteArrayDataToFile(missing).empty());
        EXPECT_EQ(capture.messages(), std::vector<std::string>{"Missing file " + missing});
    }
    {
        std::ofstream(missing, std::ios::binary) << "ab";
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadInt(missing), 0);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0],
                  "Error reading data " + missing + " " + std::to_string(ENODATA) + " End of file was encountered");
    }
    {
        // A folder where a saved file should be holds no save: the save sets it aside.
        fs::create_directories(stored("taken"));
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadData(stored("taken")), std::nullopt);
        EXPECT_TRUE(FileUtils::saveIntegerToFile(stored("taken"), 1));
        EXPECT_EQ(capture.messages(),
                  (std::vector<std::string>{
                      "Missing file " + stored("taken"),
                      (storage_ / "taken").string() + " is a folder, not a file: set aside as taken.unreadable"}));
        EXPECT_EQ(FileUtils::loadInt(stored("taken")), 1);
        EXPECT_TRUE(fs::is_directory(storage_ / "taken.unreadable"));
    }
    {
        // A pipe where a data file should be is reported at once, never waited on.
        test_support::StuckFifo pipe(app_ / "ground");
        const std::string path = pipe.path().string();
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadData(path), std::nullopt);
        EXPECT_EQ(FileUtils::loadInt(path), 0);
        EXPECT_TRUE(FileUtils::loadByteArrayDataToFile(path).empty());
        const std::string notRegular =
            "Error reading data " + path + " " + std::to_string(EINVAL) + " Not a regular file";
        EXPECT_EQ(capture.messages(), std::vector<std::string>(3, notRegular));
        EXPECT_FALSE(pipe.rescuedAReader());
    }
}

TEST_F(FileUtilsTest, PathsOutsideTheTwoFoldersAreRefused) {
    const std::string outside = (app_.parent_path() / "outside").string();
    std::ofstream(outside) << "secret";
    for (const std::string& path : {outside, app_.string() + "/../outside", std::string("../outside")}) {
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadData(path), std::nullopt) << path;
        EXPECT_EQ(FileUtils::loadInt(path), 0) << path;
        EXPECT_TRUE(FileUtils::loadByteArrayDataToFile(path).empty()) << path;
        EXPECT_FALSE(FileUtils::saveStringDataToFile(path, "x")) << path;
        ASSERT_EQ(capture.messages().size(), 4u) << path;
        const std::string denied = " " + std::to_string(EACCES) + " ";
        EXPECT_EQ(capture.messages()[0],
                  "Error reading data " + path + denied + "Path outside the application and storage folders");
        EXPECT_EQ(capture.messages()[3].rfind("error saving file " + path + denied, 0), 0u);
    }
    EXPECT_EQ(std::ifstream(outside).rdbuf()->sgetc(), 's');  // untouched
    // A path that is not a full one is a name inside the application folder.
    std::ofstream(app_ / "menuData") << "<menu/>";
    EXPECT_EQ(FileUtils::loadData("menuData"), "<menu/>");
    // Folders given relative to the working folder: the paths built from them are used
    // as they stand, not taken a second time inside the folder.
    AppFolders::setApplicationFolder(fs::relative(app_, fs::current_path()));
    EXPECT_EQ(FileUtils::loadData(AppFolders::applicationFolder().string() + "/menuData"), "<menu/>");
    EXPECT_EQ(FileUtils::loadData(AppFolders::inApplicationFolder("/menuData")->string()), "<menu/>");
}

// A loop of links is reported as what it is, whether the loop is the file or a folder on
// its way, and whether the game names it by a full path or inside a folder.
TEST_F(FileUtilsTest, ALoopOfLinksIsReportedAsOne) {
    fs::create_symlink("loop", app_ / "loop");
    fs::create_symlink("loop", storage_ / "loop");
    const std::string looped = " " + std::to_string(ELOOP) + " " + std::strerror(ELOOP);
    for (const std::string& path : {app_.string() + "/loop", app_.string() + "/loop/lev", std::string("loop")}) {
        SCOPED_TRACE(path);
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadData(path), std::nullopt);
        EXPECT_EQ(FileUtils::loadInt(path), 0);
        EXPECT_TRUE(FileUtils::loadByteArrayDataToFile(path).empty());
        EXPECT_EQ(capture.messages(), std::vector<std::string>(3, "Error reading data " + path + looped));
    }
    // In the storage folder no link is followed, a loop no more than any other: it is set
    // aside, and the save makes a fresh folder in its place.
    const std::string saved = storage_.string() + "/loop/level";
    ErrorCapture capture;
    EXPECT_TRUE(FileUtils::saveIntegerToFile(saved, 1));
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{(storage_ / "loop").string() + " is a symbolic link, not followed: set aside as "
                                                                      "loop.unreadable"});
    EXPECT_EQ(FileUtils::loadInt(saved), 1);
}

// A progress file that is a link reads as missing, wherever the link leads (into the
// application folder as well), and is written afresh, the link set aside by the save;
// the file it led to is untouched.
TEST_F(FileUtilsTest, AStorageFileThatIsALinkIsNeverFollowed) {
    std::ofstream(app_ / "menuData", std::ios::binary) << std::string("\x00\x00\x00\x05", 4);
    const fs::path outside = app_.parent_path() / "outside";
    std::ofstream(outside) << "secret";
    fs::create_symlink(app_ / "menuData", storage_ / "level");
    fs::create_symlink(outside, storage_ / "completed");
    ErrorCapture capture;
    EXPECT_EQ(FileUtils::loadInt(stored("level")), 0);
    EXPECT_EQ(FileUtils::loadData(stored("completed")), std::nullopt);
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Missing file " + stored("level"), "Missing file " + stored("completed")}));
    capture.clear();
    EXPECT_TRUE(FileUtils::saveIntegerToFile(stored("level"), 2));
    EXPECT_TRUE(FileUtils::saveStringDataToFile(stored("completed"), "1"));
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{
                  (storage_ / "level").string() + " is a symbolic link, not followed: set aside as level.unreadable",
                  (storage_ / "completed").string() +
                      " is a symbolic link, not followed: set aside as completed.unreadable"}));
    EXPECT_EQ(FileUtils::loadInt(stored("level")), 2);
    EXPECT_EQ(contents((app_ / "menuData").string()), std::string("\x00\x00\x00\x05", 4));
    EXPECT_EQ(contents(outside.string()), "secret");
    EXPECT_TRUE(fs::is_symlink(storage_ / "level.unreadable"));
}

// A save whose folder cannot be made reports why, not the missing folder the write would
// find next.
TEST_F(FileUtilsTest, ASaveWhoseFolderCannotBeMadeReportsWhy) {
    ErrorCapture capture;
    {
        const test_support::ReadOnlyFolder readOnly(storage_);
        EXPECT_FALSE(FileUtils::saveIntegerToFile(stored("sub/level"), 3));
    }
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"error saving file " + stored("sub/level") + " " +
                                                           std::to_string(EACCES) + " " + std::strerror(EACCES)});
}

// Until the program is given a storage folder, none is assumed: a path into the working
// folder is as foreign as any other, for reads and for writes.
TEST_F(FileUtilsTest, AFolderThatIsNotSetHoldsNothing) {
    AppFolders::setStorageFolder({});
    const fs::path working = test_support::scratchFolder("FileUtilsTest") / "working";
    fs::create_directories(working);
    const fs::path previous = fs::current_path();
    fs::current_path(working);
    std::ofstream(working / "level", std::ios::binary) << std::string("\x00\x00\x00\x05", 4);
    const std::string full = (working / "level").string();
    {
        ErrorCapture capture;
        EXPECT_EQ(FileUtils::loadInt(full), 0);
        EXPECT_FALSE(FileUtils::saveIntegerToFile(full, 9));
        EXPECT_FALSE(FileUtils::saveIntegerToFile("level", 9));
        EXPECT_FALSE(FileUtils::saveIntegerToFile("./fresh", 9));
        ASSERT_EQ(capture.messages().size(), 4u);
        const std::string denied = " " + std::to_string(EACCES) + " Path outside the application and storage folders";
        EXPECT_EQ(capture.messages()[0], "Error reading data " + full + denied);
        EXPECT_EQ(capture.messages()[2], "error saving file level" + denied);
    }
    fs::current_path(previous);
    EXPECT_EQ(contents(full), std::string("\x00\x00\x00\x05", 4));
    EXPECT_FALSE(fs::exists(working / "fresh"));

    AppFolders::setApplicationFolder({});
    ErrorCapture capture;
    EXPECT_EQ(FileUtils::loadData("menuData"), std::nullopt);
    EXPECT_EQ(capture.messages().size(), 1u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
