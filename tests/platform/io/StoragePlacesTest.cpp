#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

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
class StoragePlacesTest : public ::testing::Test {
protected:
    StoragePlacesTest() {
        const fs::path root = test_support::scratchFolder("StoragePlaces");
        fs::remove_all(root);
        storage_ = root / "storage";
        outside_ = root / "outside";
        fs::create_directories(storage_);
        fs::create_directories(outside_ / "folder");
        std::ofstream(victim()) << SECRET;
        fs::permissions(victim(), VICTIM_MODE);
        std::ofstream(outside_ / "folder" / "scores.txt") << SECRET;
        AppFolders::setStorageFolder(storage_);
    }
    ~StoragePlacesTest() override {
        AppFolders::setStorageFolder({});
        AppFolders::setApplicationFolder({});
        FileStore::setPlaceCheckedHook(nullptr);
    }

    fs::path victim() const { return outside_ / "passwd"; }

    void freshStorage() {
        fs::remove_all(storage_);
        fs::create_directories(storage_);
    }

    // What is outside is as it was, and none of it was copied into the storage folder.
    void expectOutsideUntouched(const std::string& what, const std::timespec& before) {
        EXPECT_EQ(fileBytes(victim()), SECRET) << what;
        EXPECT_EQ(fs::status(victim()).permissions(), VICTIM_MODE) << what;
        EXPECT_TRUE(test_support::sameTime(test_support::modifiedAt(victim()), before)) << what;
        EXPECT_EQ(fileBytes(outside_ / "folder" / "scores.txt"), SECRET) << what;
        EXPECT_EQ(std::distance(fs::directory_iterator(outside_ / "folder"), fs::directory_iterator()), 1) << what;
        for (const fs::path& file : test_support::regularFilesUnder(storage_)) {
            // A second name of the outside file, set aside, is that file, not a copy.
            if (fs::equivalent(file, victim())) continue;
            EXPECT_EQ(fileBytes(file).find(SECRET), std::string::npos) << what << ": " << file;
        }
    }

    static constexpr const char* SECRET = "root:x:0:0:secret";
    static constexpr fs::perms VICTIM_MODE =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::path storage_;
    fs::path outside_;
};

// Every way into a storage file meets the link first and sets it aside: reads find no
// file, writes make a fresh one, and the link's target is never opened.
TEST_F(StoragePlacesTest, ALinkInTheStorageFolderIsSetAsideAndNeverFollowed) {
    using Use = std::function<void(const fs::path&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"readText", [](const fs::path& p) { EXPECT_EQ(FileStore::readText(p), std::nullopt); }},
        {"readBytes", [](const fs::path& p) { EXPECT_EQ(FileStore::readBytes(p), std::nullopt); }},
        {"readInt32", [](const fs::path& p) { EXPECT_EQ(FileStore::readInt32(p), std::nullopt); }},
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
            freshStorage();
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
TEST_F(StoragePlacesTest, LinksOutsideTheStorageFolderAreFollowed) {
    const fs::path app = storage_.parent_path() / "app";
    fs::create_directories(app);
    fs::create_symlink(victim(), app / "menuData");
    ErrorCapture errors;
    EXPECT_EQ(FileStore::readText(app / "menuData"), SECRET);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::is_symlink(app / "menuData"));
}

// A link that cannot be moved aside stays, and is refused rather than followed.
TEST_F(StoragePlacesTest, ALinkThatCannotBeSetAsideIsRefused) {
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
    EXPECT_FALSE(FileStore::exists(storage_ / "completed")) << "no file the game can use";
    EXPECT_TRUE(fs::is_symlink(storage_ / "completed"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.messages().front().find("could not be set aside"), std::string::npos) << errors.messages().front();
    expectOutsideUntouched("refused", before);
}

// What else stands where a save belongs, and could not hold it, is set aside by the first
// read or write that meets it, and told with its path: a folder or a pipe where a file
// belongs, a file where a folder belongs. A read then finds no file; a write makes its
// own.
TEST_F(StoragePlacesTest, WhatCannotHoldASaveIsSetAsideByTheReadOrWriteThatMeetsIt) {
    struct Place {
        const char* used;   // the save file the game reads or writes
        const char* taken;  // what stands in the way
        const char* is;     // what the report says it is
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Place> places = {
        {"completed", "completed", "a folder, not a file",
         [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"cloud/levelData.txt", "cloud/levelData.txt", "a folder, not a file",
         [](const fs::path& p) { fs::create_directories(p); }},
        {"firstTime", "firstTime", "not a regular file",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"gameService/scores.txt", "gameService", "not a folder",
         [](const fs::path& p) { std::ofstream(p) << "a file"; }},
        {"cloud/levelData.txt", "cloud", "not a folder", [](const fs::path& p) { std::ofstream(p) << "a file"; }},
    };
    using Use = std::function<void(const fs::path&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"readText", [](const fs::path& p) { EXPECT_EQ(FileStore::readText(p), std::nullopt); }},
        {"readInt32", [](const fs::path& p) { EXPECT_EQ(FileStore::readInt32(p), std::nullopt); }},
        {"writeText",
         [](const fs::path& p) {
             EXPECT_TRUE(FileStore::makeFoldersFor(p));
             EXPECT_TRUE(FileStore::writeText(p, "mine"));
             EXPECT_EQ(fileBytes(p), "mine");
         }},
    };
    const std::timespec before = test_support::modifiedAt(victim());
    for (const auto& [use, act] : uses) {
        for (const Place& place : places) {
            const std::string what =
                std::string(use) + " of " + place.used + " past " + place.taken + " (" + place.is + ")";
            freshStorage();
            place.make(storage_ / place.taken);
            const fs::file_type kind = fs::symlink_status(storage_ / place.taken).type();
            ErrorCapture errors;
            act(storage_ / place.used);
            ASSERT_EQ(errors.messages().size(), use[0] == 'r' ? 2u : 1u) << what;
            const std::string aside = (storage_ / place.taken).filename().string() + ".unreadable";
            EXPECT_EQ(errors.messages().front(),
                      (storage_ / place.taken).string() + " is " + place.is + ": set aside as " + aside)
                << what;
            // Kept as it was, for a person to look at.
            EXPECT_EQ(fs::symlink_status((storage_ / place.taken).parent_path() / aside).type(), kind) << what;
            expectOutsideUntouched(what, before);
        }
    }
}

// Asking whether a save is there changes no folder: what the read or write that follows
// would set aside is not there for the game, and stays where it is until then.
TEST_F(StoragePlacesTest, AskingWhetherASaveExistsMovesNothing) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } places[] = {
        {"a link", [&](const fs::path& p) { fs::create_symlink(victim(), p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const auto& place : places) {
        freshStorage();
        place.make(storage_ / "level");
        fs::create_directories(storage_ / "cloud");
        fs::create_symlink(outside_ / "folder", storage_ / "gameService");
        ErrorCapture errors;
        EXPECT_FALSE(FileStore::exists(storage_ / "level")) << place.name;
        EXPECT_FALSE(FileStore::exists(storage_ / "gameService" / "scores.txt")) << place.name;
        EXPECT_FALSE(FileStore::exists(storage_ / "cloud")) << "a folder is no save file";
        EXPECT_TRUE(errors.empty()) << place.name << ": " << errors.messages().front();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(storage_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"cloud", "gameService", "level"})) << place.name;
    }
    freshStorage();
    std::ofstream(storage_ / "level") << "0001";
    EXPECT_TRUE(FileStore::exists(storage_ / "level"));
}

// The application folder's files are the game's own, even where the storage folder is
// the same folder or holds it: none is moved, and their links are followed.
TEST_F(StoragePlacesTest, TheApplicationsOwnFilesAreNeverSetAside) {
    const fs::path app = storage_ / "app";
    fs::create_directories(app / "commons");
    fs::create_symlink(victim(), app / "soundData");
    fs::create_symlink(outside_ / "folder", app / "commons" / "parts");
    fs::create_directories(app / "level");
    for (const fs::path& storage : {app, storage_}) {
        AppFolders::setStorageFolder(storage);
        AppFolders::setApplicationFolder(app);
        ErrorCapture errors;
        EXPECT_TRUE(FileStore::exists(app / "soundData")) << storage;
        EXPECT_EQ(FileStore::readText(app / "soundData"), SECRET) << storage;
        EXPECT_EQ(FileStore::readText(app / "commons" / "parts" / "scores.txt"), SECRET) << storage;
        EXPECT_TRUE(FileStore::exists(app / "level")) << storage;
        FileStore::removeLeftoverTemporaries(app / "commons" / "parts");
        EXPECT_TRUE(errors.empty()) << storage << ": " << errors.messages().front();
        EXPECT_TRUE(fs::is_symlink(app / "soundData")) << storage;
        EXPECT_TRUE(fs::is_symlink(app / "commons" / "parts")) << storage;
        EXPECT_TRUE(fs::is_directory(app / "level")) << storage;
    }
}

// A link that takes a save file's place after its check, as another program could make
// one, fails the read: the file is opened without following a link.
TEST_F(StoragePlacesTest, ALinkThatTakesTheFilesPlaceAfterItsCheckFailsTheRead) {
    std::ofstream(storage_ / "completed") << "1";
    FileStore::setPlaceCheckedHook([this](const fs::path& path) {
        fs::remove(path);
        fs::create_symlink(victim(), path);
    });
    ErrorCapture errors;
    FileStore::FileError error;
    EXPECT_EQ(FileStore::readText(storage_ / "completed", FileStore::DEFAULT_MAX_BYTES, &error), std::nullopt);
    EXPECT_EQ(error.number, ELOOP);
    FileStore::setPlaceCheckedHook(nullptr);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// A save file replaced whole on each write that has other names (a backup made with hard
// links, a tool that links files of equal bytes) is the game's file all the same: it is
// there, it is read as it is, and the write puts a file of its own in its place, the
// other name keeping its bytes and mode. Nothing is set aside, nothing is told.
TEST_F(StoragePlacesTest, AFileReplacedWholeIsReadThroughItsOtherNamesAndItsWriteLeavesThem) {
    for (const char* name : {"completed", "firstTime", "level", "cloud/levelData.txt", "gameService/scores.txt",
                             "GameData_Kovra.io.sol"}) {
        freshStorage();
        const fs::path save = storage_ / name;
        fs::create_directories(save.parent_path());
        fs::create_hard_link(victim(), save);
        const std::timespec before = test_support::modifiedAt(victim());
        ErrorCapture errors;
        EXPECT_TRUE(FileStore::exists(save)) << name;
        EXPECT_EQ(FileStore::readText(save), SECRET) << name;
        EXPECT_EQ(FileStore::readInt32(save), 0x726f6f74) << name << ": \"root\"";
        EXPECT_TRUE(FileStore::writeText(save, "mine")) << name;
        EXPECT_EQ(fileBytes(save), "mine") << name;
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.messages().front();
        EXPECT_EQ(fs::hard_link_count(save), 1u) << name;
        expectOutsideUntouched(name, before);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
