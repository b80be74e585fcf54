#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "support/FolderFiles.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::AppFolders;
using platform::io::FileStore;

namespace fs = std::filesystem;

using test_support::fileBytes;

// A storage folder beside a file and a folder of someone else's, whose bytes no read or
// write of the game may reach.
class StorageLinksTest : public ::testing::Test {
protected:
    StorageLinksTest() {
        const fs::path root = test_support::scratchFolder("StorageLinks");
        fs::remove_all(root);
        storage_ = root / "storage";
        outside_ = root / "outside";
        fs::create_directories(storage_);
        fs::create_directories(outside_ / "folder");
        std::ofstream(victim()) << SECRET;
        std::ofstream(outside_ / "folder" / "scores.txt") << SECRET;
        AppFolders::setStorageFolder(storage_);
    }
    ~StorageLinksTest() override { AppFolders::setStorageFolder({}); }

    fs::path victim() const { return outside_ / "passwd"; }

    // What is outside is as it was, and none of it came into the storage folder.
    void expectOutsideUntouched(const std::string& what, const std::timespec& before) {
        EXPECT_EQ(fileBytes(victim()), SECRET) << what;
        EXPECT_TRUE(test_support::sameTime(test_support::modifiedAt(victim()), before)) << what;
        EXPECT_EQ(fileBytes(outside_ / "folder" / "scores.txt"), SECRET) << what;
        EXPECT_EQ(std::distance(fs::directory_iterator(outside_ / "folder"), fs::directory_iterator()), 1) << what;
        for (const fs::path& file : test_support::regularFilesUnder(storage_)) {
            EXPECT_EQ(fileBytes(file).find(SECRET), std::string::npos) << what << ": " << file;
        }
    }

    static constexpr const char* SECRET = "root:x:0:0:secret";
    fs::path storage_;
    fs::path outside_;
};

// Every way into a storage file meets the link first and sets it aside: reads find no
// file, writes make a fresh one, and the link's target is never opened.
TEST_F(StorageLinksTest, ALinkInTheStorageFolderIsSetAsideAndNeverFollowed) {
    using Use = std::function<void(const fs::path&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"readText", [](const fs::path& p) { EXPECT_EQ(FileStore::readText(p), std::nullopt); }},
        {"readBytes", [](const fs::path& p) { EXPECT_EQ(FileStore::readBytes(p), std::nullopt); }},
        {"readInt32", [](const fs::path& p) { EXPECT_EQ(FileStore::readInt32(p), std::nullopt); }},
        {"exists", [](const fs::path& p) { EXPECT_FALSE(FileStore::exists(p)); }},
        {"writeText",
         [](const fs::path& p) {
             EXPECT_TRUE(FileStore::makeFoldersFor(p));
             EXPECT_TRUE(FileStore::writeText(p, "mine"));
             EXPECT_EQ(fileBytes(p), "mine");
             EXPECT_EQ(fs::symlink_status(p).type(), fs::file_type::regular);
         }},
    };
    struct Link {
        const char* name;      // the link, in the storage folder
        fs::path target;       // where it leads
        const char* used;      // the storage file the game uses through it
        const char* setAside;  // what the link is called once set aside
    };
    const std::vector<Link> links = {
        {"level", victim(), "level", "level.unreadable"},
        {"gameService", outside_ / "folder", "gameService/scores.txt", "gameService.unreadable"},
        {"loop", "loop", "loop", "loop.unreadable"},
        {"gone", outside_ / "nothing-there", "gone", "gone.unreadable"},
    };
    const std::timespec before = test_support::modifiedAt(victim());
    for (const auto& [use, act] : uses) {
        for (const Link& link : links) {
            const std::string what = std::string(use) + " through " + link.name;
            fs::remove_all(storage_);
            fs::create_directories(storage_);
            fs::create_symlink(link.target, storage_ / link.name);
            ErrorCapture errors;
            act(storage_ / link.used);
            ASSERT_EQ(errors.messages().size(), use[0] == 'r' ? 2u : 1u) << what;
            EXPECT_EQ(errors.messages().front(), (storage_ / link.name).string() +
                                                     " is a symbolic link, not followed: set aside as " + link.setAside)
                << what;
            // Kept as it was, for a person to look at.
            EXPECT_EQ(fs::read_symlink(storage_ / link.setAside), link.target) << what;
            expectOutsideUntouched(what, before);
        }
    }
}

// The application folder is the game's own: its links lead where its maker chose.
TEST_F(StorageLinksTest, LinksOutsideTheStorageFolderAreFollowed) {
    const fs::path app = storage_.parent_path() / "app";
    fs::create_directories(app);
    fs::create_symlink(victim(), app / "menuData");
    ErrorCapture errors;
    EXPECT_EQ(FileStore::readText(app / "menuData"), SECRET);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::is_symlink(app / "menuData"));
}

// A link that cannot be moved aside stays, and is refused rather than followed.
TEST_F(StorageLinksTest, ALinkThatCannotBeSetAsideIsRefused) {
    fs::create_symlink(victim(), storage_ / "completed");
    const std::timespec before = test_support::modifiedAt(victim());
    // Every name it could be moved to is taken.
    std::ofstream(storage_ / "completed.unreadable") << "earlier";
    for (int i = 2; i <= 1000; ++i) fs::create_symlink("x", storage_ / ("completed.unreadable-" + std::to_string(i)));
    ErrorCapture errors;
    FileStore::FileError error;
    EXPECT_EQ(FileStore::readText(storage_ / "completed", FileStore::DEFAULT_MAX_BYTES, &error), std::nullopt);
    EXPECT_EQ(error.number, ELOOP);
    EXPECT_FALSE(FileStore::writeText(storage_ / "completed", "1", &error));
    EXPECT_EQ(error.number, ELOOP);
    EXPECT_TRUE(FileStore::exists(storage_ / "completed")) << "there, to be refused by the read";
    EXPECT_TRUE(fs::is_symlink(storage_ / "completed"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.messages().front().find("could not be set aside"), std::string::npos) << errors.messages().front();
    expectOutsideUntouched("refused", before);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
