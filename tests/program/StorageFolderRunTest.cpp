#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/ProgramRun.h"
#include "platform/io/SqliteDatabase.h"
#include "program/BackgroundRun.h"
#include "support/FolderFiles.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The storage folder after the program has played its tour and ended, run as a user
// runs it.

namespace fs = std::filesystem;

using test_program::BackgroundRun;
using test_support::fileBytes;
using test_support::regularFilesUnder;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

// Every file the game keeps in the storage folder, the database's journal, log and index
// included.
const std::vector<std::string> SAVE_NAMES = {"status.db",
                                             "status.db-journal",
                                             "status.db-wal",
                                             "status.db-shm",
                                             "level",
                                             "completed",
                                             "firstTime",
                                             "GameData_Kovra.io.sol",
                                             "gameService/achievements.txt",
                                             "gameService/scores.txt",
                                             "cloud/levelData.txt",
                                             "cloud/extrasData.txt"};

class StorageFolderRunTest : public ::testing::Test {
protected:
    // The default tour: the start-up, a first run's introduction, the menu into the
    // harbour; it completes the introduction, so every kind of file is written.
    test_app::ProgramRun play(const fs::path& storage, const std::string& name) const {
        return test_app::ProgramRun::of(folder_, name, "--headless --verbose --storage \"" + storage.string() + "\"");
    }

    fs::path folder_ = test_support::scratchFolder("StorageFolderRun");
};

// A clean end closes the progress database: its log is taken back into the file, and the
// file, like every other saved file, is the player's alone.
TEST_F(StorageFolderRunTest, ACleanRunLeavesTheDatabaseClosedAndEverySavedFileTheOwnersAlone) {
    const fs::path storage = folder_ / "clean";
    fs::remove_all(storage);
    const auto run = play(storage, "clean");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(storage / "status.db"));
    EXPECT_FALSE(fs::exists(storage / "status.db-wal"));
    EXPECT_FALSE(fs::exists(storage / "status.db-shm"));
    const std::vector<fs::path> files = regularFilesUnder(storage);
    EXPECT_GE(files.size(), 5u) << "the progress files, the database and the cloud documents";
    for (const fs::path& file : files) {
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
    platform::io::SqliteDatabase database;
    ASSERT_TRUE(database.open(storage / "status.db"));
    auto level = database.prepare("SELECT position FROM level");
    ASSERT_TRUE(level.step());
    EXPECT_GE(level.columnInt(0), 1) << "the introduction's completion was kept";
}

// Every file the game keeps, and its two subfolders, are links to someone else's files:
// a run leaves those files as they were, brings none of their bytes in, and keeps its
// progress in fresh files of its own.
TEST_F(StorageFolderRunTest, LinksInTheStorageFolderAreSetAsideAndNeverFollowed) {
    const std::vector<std::string>& files = SAVE_NAMES;
    for (const bool linkedFolders : {false, true}) {
        const std::string layout = linkedFolders ? "folders" : "files";
        const fs::path storage = folder_ / ("linked-" + layout);
        const fs::path outside = folder_ / ("outside-" + layout);
        fs::remove_all(storage);
        fs::remove_all(outside);
        fs::create_directories(storage);
        for (const char* sub : {"gameService", "cloud"}) {
            fs::create_directories(outside / sub);
            if (linkedFolders) {
                fs::create_symlink(outside / sub, storage / sub);
            } else {
                fs::create_directories(storage / sub);
            }
        }
        for (const std::string& file : files) {
            std::ofstream(outside / file, std::ios::binary) << "outside-secret " << file << " root:x:0:0:\n";
            const bool inSubfolder = file.find('/') != std::string::npos;
            if (!linkedFolders || !inSubfolder) fs::create_symlink(outside / file, storage / file);
        }
        std::vector<std::timespec> before;
        for (const std::string& file : files) before.push_back(test_support::modifiedAt(outside / file));

        const auto run = play(storage, layout);
        ASSERT_EQ(run.status, 0) << layout << "\n" << run.err;

        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(fileBytes(outside / files[i]), "outside-secret " + files[i] + " root:x:0:0:\n") << layout;
            EXPECT_TRUE(test_support::sameTime(test_support::modifiedAt(outside / files[i]), before[i]))
                << layout << ": " << files[i];
        }
        for (const fs::path& folder : {outside, outside / "gameService", outside / "cloud"}) {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                      folder == outside ? 10 : 2)
                << layout << ": nothing new beside them in " << folder;
        }
        for (const fs::path& file : regularFilesUnder(storage)) {
            EXPECT_EQ(fileBytes(file).find("outside-secret"), std::string::npos) << layout << ": " << file;
        }
        // The game's own files in their places, the links kept aside.
        for (const char* kept : {"status.db", "level", "cloud/levelData.txt", "cloud/extrasData.txt"}) {
            EXPECT_EQ(fs::symlink_status(storage / kept).type(), fs::file_type::regular) << layout << ": " << kept;
        }
        for (const char* aside : linkedFolders ? std::vector<const char*>{"gameService.unreadable", "cloud.unreadable"}
                                               : std::vector<const char*>{"level.unreadable", "status.db.unreadable",
                                                                          "cloud/levelData.txt.unreadable"}) {
            EXPECT_TRUE(fs::is_symlink(storage / aside)) << layout << ": " << aside;
        }
        EXPECT_NE(run.err.find((storage / "level").string() + " is a symbolic link, not followed"), std::string::npos)
            << run.err;
    }
}

// No file may grow past the size given while it lives (the program inherits the limit),
// and a write past it fails as one on a full disk does. The signal the system sends then
// is ignored, as the program never asks for it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousAction_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousAction_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousAction_)(int) = SIG_DFL;
};

// The level the database holds.
std::int64_t databaseLevel(const fs::path& file) {
    platform::io::SqliteDatabase database;
    if (!database.open(file)) return -1;
    auto level = database.prepare("SELECT position FROM level");
    level.step();
    return level.columnInt(0);
}

// Leaves the database as a run killed after many commits leaves it: its log longer than
// the log's index, the next commit going at its end, and its level one behind the level
// file, so that the next start writes it.
void leaveALongLogOneLevelBehind(const fs::path& database) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(connection, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
    // Back and forth, as a page whose bytes stay the same is not written.
    for (int commit = 0; commit < 41; ++commit) {
        const char* change =
            commit % 2 == 0 ? "UPDATE level SET position=position-1" : "UPDATE level SET position=position+1";
        ASSERT_EQ(sqlite3_exec(connection, change, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(connection);
}

// A disk that fills up after the start's check, under a run whose first save of the
// progress database does not fit: a quiet run tells once that progress cannot be kept,
// naming the file and the cause, and what was saved before is all there.
TEST_F(StorageFolderRunTest, AFullDiskIsToldOnceInAQuietRunAndWhatWasSavedStays) {
    const fs::path storage = folder_ / "full";
    fs::remove_all(storage);
    const auto first = play(storage, "before-full");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::int64_t level = databaseLevel(storage / "status.db");
    ASSERT_GE(level, 1);
    leaveALongLogOneLevelBehind(storage / "status.db");
    // The log's index takes 32 KiB: every file may grow that far, the log already has.
    constexpr rlim_t LIMIT = 32 * 1024;
    ASSERT_GT(fs::file_size(storage / "status.db-wal"), LIMIT);
    std::vector<std::pair<fs::path, std::string>> saved;
    for (const fs::path& file : regularFilesUnder(storage)) {
        if (!file.filename().string().starts_with("status.db")) saved.emplace_back(file, fileBytes(file));
    }
    ASSERT_FALSE(saved.empty());

    test_app::ProgramRun full;
    {
        const FileSizeLimit limit(LIMIT);
        full = test_app::ProgramRun::of(folder_, "full", "--headless --storage \"" + storage.string() + "\"");
    }
    EXPECT_EQ(full.status, 0) << full.err;
    EXPECT_EQ(full.err,
              "pelagrin: progress cannot be kept: " + (storage / "status.db").string() + " (disk I/O error)\n");
    for (const auto& [file, bytes] : saved) EXPECT_EQ(fileBytes(file), bytes) << file;
    EXPECT_EQ(databaseLevel(storage / "status.db"), level - 1) << "the last commit is kept, the failed one is not";
}

// Every save place the run writes, taken by the wrong kind: a folder where a file
// belongs, a pipe, a file where a folder belongs. Each is set aside, told with its path,
// and the file is made again, so the store works from this run on.
TEST_F(StorageFolderRunTest, SavePlacesTakenByTheWrongKindAreSetAsideAndMadeAgain) {
    const auto folder = [](const fs::path& p) { fs::create_directories(p / "inside"); };
    const auto pipe = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const auto file = [](const fs::path& p) { std::ofstream(p) << "a file"; };
    struct Place {
        const char* taken;
        std::function<void(const fs::path&)> make;
        const char* is;
        std::vector<const char*> saved;  // the files written there again
    };
    const std::vector<std::vector<Place>> layouts = {
        {
            {"status.db", folder, "a folder, not a file", {"status.db"}},
            {"level", folder, "a folder, not a file", {"level"}},
            {"firstTime", folder, "a folder, not a file", {"firstTime"}},
            {"cloud/levelData.txt", folder, "a folder, not a file", {"cloud/levelData.txt"}},
            {"cloud/extrasData.txt", pipe, "not a regular file", {"cloud/extrasData.txt"}},
            {"gameService/scores.txt", folder, "a folder, not a file", {"gameService/scores.txt"}},
        },
        {
            {"gameService", file, "not a folder", {"gameService/scores.txt", "gameService/achievements.txt"}},
            {"cloud", file, "not a folder", {"cloud/levelData.txt", "cloud/extrasData.txt"}},
        },
    };
    for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
        const std::string name = "taken-" + std::to_string(layout);
        const fs::path storage = folder_ / name;
        fs::remove_all(storage);
        for (const Place& place : layouts[layout]) {
            fs::create_directories((storage / place.taken).parent_path());
            place.make(storage / place.taken);
        }

        const auto run = play(storage, name);
        ASSERT_EQ(run.status, 0) << name << "\n" << run.err;

        for (const Place& place : layouts[layout]) {
            const fs::path taken = storage / place.taken;
            const std::string told =
                taken.string() + " is " + place.is + ": set aside as " + taken.filename().string() + ".unreadable\n";
            EXPECT_EQ(count(run.err, told), 1u) << name << ": " << told << run.err;
            EXPECT_TRUE(fs::exists(fs::symlink_status(taken.string() + ".unreadable"))) << name << ": " << taken;
            for (const char* saved : place.saved) {
                EXPECT_EQ(fs::symlink_status(storage / saved).type(), fs::file_type::regular) << name << ": " << saved;
            }
        }
    }
}

// Everything under a folder, each file with its size and a digest of its bytes.
std::vector<std::string> everythingIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string bytes = entry.is_regular_file() ? fileBytes(entry.path()) : "";
        found.push_back(entry.path().filename().string() +
                        (entry.is_regular_file() ? ": " + std::to_string(bytes.size()) + " bytes, digest " +
                                                       std::to_string(std::hash<std::string>{}(bytes))
                                                 : "/"));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// One run at a time on a storage folder: a second start while a first run plays (held
// still here halfway through its writes, as far as the second can tell) is told in one
// line, whatever name it gives the folder, or on a folder inside it or holding it, and stops with status 2 before it changes
// anything there; the first run's write under way keeps its temporary file. Once the
// first run is killed, the next start plays, and sweeps what the killed run left.
TEST_F(StorageFolderRunTest, ASecondRunOnTheSameStorageFolderStopsBeforeItChangesAnything) {
    const fs::path storage = folder_ / "shared";
    fs::remove_all(storage);
    fs::remove(folder_ / "shared-link");
    fs::create_directory_symlink(storage, folder_ / "shared-link");
    BackgroundRun first({"--headless", "--frames", "1000000", "--storage", storage.string()}, folder_ / "first.txt");
    ASSERT_TRUE(first.started());
    // Its progress database is there once it has started: it took the folder before.
    bool playing = false;
    for (int waited = 0; waited < 60000 && !playing; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        playing = fs::exists(storage / "status.db");
    }
    ASSERT_TRUE(playing) << "the first run never started: " << fileBytes(folder_ / "first.txt");
    first.stop();
    const std::string temporary = ".completed.tmp-Ab12Cd";
    std::ofstream(storage / temporary) << "1";
    const std::vector<std::string> before = everythingIn(storage);

    const std::string another = "pelagrin: another run of the game is using ";
    const struct {
        fs::path name;
        std::string told;
    } seconds[] = {
        {storage, another + "the storage folder " + storage.string()},
        {folder_ / "shared-link", another + "the storage folder " + (folder_ / "shared-link").string()},
        // A folder of the first run's tree, below or above its own.
        {storage / "cloud", another + "the folder " + fs::canonical(storage).string() +
                                ", which holds the storage folder " + (storage / "cloud").string()},
        {folder_, another + "a folder inside the storage folder " + folder_.string()},
    };
    for (const auto& [name, told] : seconds) {
        const auto second =
            test_app::ProgramRun::of(folder_, "second", "--headless --frames 60 --storage \"" + name.string() + "\"");
        EXPECT_EQ(second.status, 2) << name << "\n" << second.err;
        EXPECT_EQ(second.err, told + "\n");
        EXPECT_EQ(everythingIn(storage), before) << name;
    }

    first.kill();
    const auto next =
        test_app::ProgramRun::of(folder_, "next", "--headless --frames 60 --storage \"" + storage.string() + "\"");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err, "");
    EXPECT_FALSE(fs::exists(storage / temporary)) << "left by the killed run";
}

// Every name the game saves under, the database's journal, log and index included, taken
// one kind at a time by what it cannot use as it is: a pipe, a link to someone else's
// file, a folder, a second name of someone else's file. Each run must end by itself (a
// pipe where the engine looks for a journal held the start for ever). Each place is set
// aside and told once, the database keeps the progress, and the file outside keeps its
// bytes. A save replaced whole on each write keeps its second name, and is read as it is:
// its write puts a file of its own in its place.
TEST_F(StorageFolderRunTest, EverySavePlaceTakenByAPipeALinkAFolderOrASecondNameIsSetAsideAndNoRunHangs) {
    const std::vector<std::string>& names = SAVE_NAMES;
    const auto writtenInPlace = [](const std::string& name) { return name.starts_with("status.db"); };
    struct Kind {
        const char* name;
        const char* is;
        fs::file_type type;
    };
    const std::vector<Kind> kinds = {
        {"pipe", "not a regular file", fs::file_type::fifo},
        {"link", "a symbolic link, not followed", fs::file_type::symlink},
        {"folder", "a folder, not a file", fs::file_type::directory},
        {"second-name", "a file with other names (hard links), not written through", fs::file_type::regular},
    };
    // A returning player's folder, left by a clean run.
    const fs::path played = folder_ / "taken-played";
    fs::remove_all(played);
    ASSERT_EQ(play(played, "taken-played").status, 0);
    const std::int64_t level = databaseLevel(played / "status.db");
    ASSERT_GE(level, 1);
    constexpr int SECONDS = 120;

    for (const Kind& kind : kinds) {
        // The database itself in one run, the other names (its journal, log and index
        // beside the returning player's database) in another.
        for (const bool database : {true, false}) {
            const std::string run = std::string("taken-") + kind.name + (database ? "-database" : "-others");
            const fs::path storage = folder_ / run;
            const fs::path outside = folder_ / (run + "-outside");
            fs::remove_all(storage);
            fs::remove_all(outside);
            fs::copy(played, storage, fs::copy_options::recursive);
            std::map<std::string, std::string> outsideBytes;
            for (const std::string& name : names) {
                if ((name == "status.db") != database) continue;
                const fs::path place = storage / name;
                // Someone else's file, of the very bytes the save holds where it has one.
                const fs::path other = outside / name;
                fs::create_directories(other.parent_path());
                const std::string bytes = fs::exists(place) ? test_support::fileBytes(place) : "1";
                std::ofstream(other, std::ios::binary) << bytes;
                outsideBytes[name] = bytes;
                fs::remove(place);
                if (kind.type == fs::file_type::fifo) {
                    ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0) << name;
                } else if (kind.type == fs::file_type::symlink) {
                    fs::create_symlink(other, place);
                } else if (kind.type == fs::file_type::directory) {
                    fs::create_directories(place / "inside");
                } else {
                    fs::create_hard_link(other, place);
                }
            }

            const auto result = test_app::ProgramRun::of(
                folder_, run, "--headless --verbose --storage \"" + storage.string() + "\"", "", SECONDS);
            ASSERT_EQ(result.status, 0) << run << " (137: it did not end within " << SECONDS << " s)\n" << result.err;

            for (const auto& [name, bytes] : outsideBytes) {
                const fs::path place = storage / name;
                const bool setAside = kind.type != fs::file_type::regular || writtenInPlace(name);
                const std::string told =
                    place.string() + " is " + kind.is + ": set aside as " + place.filename().string() + ".unreadable\n";
                EXPECT_EQ(count(result.err, told), setAside ? 1u : 0u) << run << ": " << name << "\n" << result.err;
                if (setAside) {
                    EXPECT_EQ(fs::symlink_status(place.string() + ".unreadable").type(), kind.type)
                        << run << ": " << name;
                }
                EXPECT_EQ(test_support::fileBytes(outside / name), bytes) << run << ": " << name;
            }
            EXPECT_GE(databaseLevel(storage / "status.db"), database ? 1 : level) << run;
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
