#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "com/kovra/utils/FileUtils.h"
#include "orvanta/menu/GameStatusDB.h"
#include "orvanta/menu/ProgressNotice.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/DiskSync.h"
#include "platform/io/FileStore.h"
#include "platform/io/SharedObject.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/services/LocalCloudStore.h"
#include "platform/services/LocalGameService.h"
#include "support/FailingSqliteDisk.h"
#include "support/ScriptedDisk.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A full or failing disk under every store the game saves progress in: the first save
// that fails is told once, in the game's words, even in a quiet run, and what was saved
// before stays as it was.

namespace fs = std::filesystem;
using com::kovra::utils::FileUtils;
using orvanta::menu::GameStatusDB;
using orvanta::menu::ProgressNotice;
using platform::core::ErrorCapture;
using platform::core::EventQueue;
using platform::io::AppFolders;
using platform::io::DiskSync;
using platform::io::FileStore;
using platform::io::SqliteDatabase;
using test_support::FailingSqliteDisk;

// Saves one round's progress into its store; what it holds lives as long as it does.
using Saver = std::function<void(int round)>;

struct Store {
    const char* name;
    // The file the store saves into, inside the storage folder.
    const char* file;
    std::function<Saver(const fs::path& storage)> open;
    bool database = false;
};

void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

// A full disk refuses the data; a failing one loses it on the way to the platter.
enum class Disk { Full, Failing };

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void deliver() { EventQueue::main().deliverDue(); }

const std::vector<Store>& stores() {
    static const std::vector<Store> all = {
        {"level", "level",
         [](const fs::path& storage) {
             return [storage](int round) { FileUtils::saveIntegerToFile((storage / "level").string(), round); };
         }},
        {"completed", "completed",
         [](const fs::path& storage) {
             return [storage](int round) {
                 FileUtils::saveStringDataToFile((storage / "completed").string(), std::to_string(round % 2));
             };
         }},
        {"firstTime", "firstTime",
         [](const fs::path& storage) {
             return [storage](int round) {
                 FileUtils::saveStringDataToFile((storage / "firstTime").string(), std::to_string(round % 2));
             };
         }},
        {"keyValues", "GameData_Kovra.io.sol",
         [](const fs::path&) {
             return [](int round) {
                 const auto values = platform::io::SharedObject::getLocal("GameData_Kovra.io");
                 ASSERT_NE(values, nullptr);
                 values->set("level", platform::io::AmfValue(static_cast<std::int32_t>(round)));
                 values->flush();
             };
         }},
        {"gameService", "gameService/achievements.txt",
         [](const fs::path&) {
             using platform::services::LocalGameService;
             auto service = LocalGameService::create();
             service->initialise({LocalGameService::PLATFORM_SERVICE, "", false, false});
             deliver();
             service->signIn(false);
             deliver();
             return [service](int round) {
                 service->unlockAchievement("Round" + std::to_string(round));
                 deliver();
             };
         }},
        {"cloud", "cloud/levelData.txt",
         [](const fs::path&) {
             auto store = platform::services::LocalCloudStore::create();
             store->setUp("");
             deliver();
             return [store](int round) {
                 const std::string text = std::to_string(round);
                 store->save({"levelData.txt", std::vector<std::uint8_t>(text.begin(), text.end())});
                 deliver();
             };
         }},
        {"database", "status.db",
         [](const fs::path&) {
             auto database = std::make_shared<GameStatusDB>();
             return [database](int round) { database->changeLevel(round); };
         },
         true},
    };
    return all;
}

// What a store holds, read as a fresh start would read it.
std::string held(const Store& store, const fs::path& storage) {
    if (!store.database) return fileBytes(storage / store.file);
    SqliteDatabase database;
    if (!database.open(storage / store.file)) return "(no database)";
    auto level = database.prepare("SELECT position FROM level");
    level.step();
    return "level " + std::to_string(level.columnInt(0));
}

class ProgressNoticeTest : public ::testing::TestWithParam<std::tuple<Store, Disk>> {
protected:
    ProgressNoticeTest() {
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        AppFolders::setStorageFolder(storage_);
        EventQueue::main().clear();
    }
    ~ProgressNoticeTest() override {
        EventQueue::main().clear();
        AppFolders::setStorageFolder({});
    }

    // The disk under the next saves: the file layer's steps, or the engine's.
    void breakDisk(const Store& store, Disk disk) {
        if (store.database && disk == Disk::Full) {
            sqliteDisk_.fail(FailingSqliteDisk::Call::Write, ENOSPC);
            return;
        }
        // The database's log is synced by the storage layer's thread, as the files are.
        if (store.database) {
            DiskSync::setSyncHook([](const fs::path&) { return std::errc::io_error; });
            return;
        }
        FileStore::setWriteHook([disk](FileStore::WriteStep step) {
            if (disk == Disk::Full && step == FileStore::WriteStep::DataWritten) return std::errc::no_space_on_device;
            if (disk == Disk::Failing && step == FileStore::WriteStep::TempClosed) return std::errc::io_error;
            return std::errc{};
        });
    }

    void mendDisk() {
        sqliteDisk_.heal();
        FileStore::setWriteHook({});
        DiskSync::setSyncHook({});
    }

    // The system's words for the failure; the engine's own for a commit it could not
    // finish (it keeps no system error number for those).
    static std::string cause(const Store& store, Disk disk) {
        if (store.database && disk == Disk::Full) return "database or disk is full";
        return disk == Disk::Full ? "No space left on device" : "Input/output error";
    }

    fs::path storage_ = test_support::scratchFolder("ProgressNoticeTest") / "storage";
    FailingSqliteDisk sqliteDisk_;
};

TEST_P(ProgressNoticeTest, TheFirstFailedSaveIsToldOnceAndWhatWasSavedStays) {
    const Store& store = std::get<0>(GetParam());
    const Disk disk = std::get<1>(GetParam());
    const bool logged = store.database && disk == Disk::Failing;
    ProgressNotice::tellFailedSaves();
    ErrorCapture errors;
    {
        const Saver save = store.open(storage_);
        save(1);
        const std::string before = held(store, storage_);
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(errors.notices().empty()) << errors.notices()[0];

        breakDisk(store, disk);
        save(2);
        save(3);
        // The database commits to its log without a sync: the disk fails the sync of the
        // log the storage layer runs after the commit, and the log keeps the commits.
        EXPECT_TRUE(test_support::syncsSettled());
        mendDisk();
        EXPECT_EQ(held(store, storage_), logged ? std::string("level 3") : before);
    }
    // The sync that failed is the log's, and is told by the log's name.
    const fs::path told = storage_ / (std::string(store.file) + (logged ? "-wal" : ""));
    const std::string line = "progress cannot be kept: " + told.string() + " (" + cause(store, disk) + ")";
    EXPECT_EQ(errors.notices(), std::vector<std::string>{line});
}

INSTANTIATE_TEST_SUITE_P(EveryStore, ProgressNoticeTest,
                         ::testing::Combine(::testing::ValuesIn(stores()),
                                            ::testing::Values(Disk::Full, Disk::Failing)),
                         [](const ::testing::TestParamInfo<std::tuple<Store, Disk>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Disk::Full ? "OnAFullDisk" : "OnAFailingDisk");
                         });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
