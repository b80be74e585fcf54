#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/GameStatusDB.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/XmlDocument.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::menu::GameStatus;
using orvanta::menu::GameStatusDB;

constexpr int ENTRIES = 400;
constexpr int ROUNDS = 25;

// A menu of many entries and as many extras, so that a child never runs out of either.
void setData() {
    std::string menu = "<menu>";
    std::string extras = "<extras>";
    for (int i = 0; i < ENTRIES; ++i) {
        menu += "<button i=\"" + std::to_string(i) + "\" level=\"L" + std::to_string(i) + "\" graphic=\"g\"/>";
        extras += "<extra i=\"" + std::to_string(i) + "\" name=\"T" + std::to_string(i) + "\"/>";
    }
    com::kovra::errors::RejectedRecords rejected;
    MainData::menuData = std::make_shared<orvanta::data::menu::MenuData>(
        platform::io::XmlDocument::parse(menu + "</menu>")->root(), rejected);
    MainData::extraData =
        std::make_shared<orvanta::data::ExtraData>(platform::io::XmlDocument::parse(extras + "</extras>")->root());
}

// An empty storage folder of that name, the game's, with the data of these tests.
std::filesystem::path freshStorage(const std::string& name) {
    const auto storage = test_support::scratchFolder(name);
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    platform::io::AppFolders::setStorageFolder(storage);
    setData();
    return storage;
}

std::unique_ptr<GameStatus> load(com::kovra::gameCenter::GameCenterController& gameCenter) {
    auto status = std::make_unique<GameStatus>(std::make_unique<GameStatusDB>(), gameCenter);
    status->loadExtras();
    return status;
}

// A player's progress written again and again and cut off at any moment: whatever the
// moment, the next start finds a level index the game had reached and a sound database.
TEST(GameStatusCrashTest, AKilledGameRestartsFromProgressItHadWritten) {
    const auto storage = freshStorage("GameStatusCrash");
    platform::core::ErrorCapture errors;
    com::kovra::gameCenter::GameCenterController gameCenter(nullptr);
    errors.clear();

    std::mt19937 random(7);
    int reached = 0;
    for (int round = 0; round < ROUNDS && reached < ENTRIES - 20; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Completes the entry to play next and stores a token, for ever.
            auto status = load(gameCenter);
            const char started = 1;
            if (write(ready[1], &started, 1) != 1) _exit(1);
            for (bool first = true;; first = false) {
                const int index = status->currentShipIdx();
                if (index >= ENTRIES - 1) _exit(0);
                status->levelCompleted("L" + std::to_string(index));
                status->storeExtra("T" + std::to_string(index));
                if (first && write(ready[1], &started, 1) != 1) _exit(1);
            }
        }
        // Cut off once the game has started, however slow the machine is; every other
        // round only after its first completion, so that progress is made at all.
        close(ready[1]);
        char started = 0;
        bool childStarted = read(ready[0], &started, 1) == 1;
        if (round % 2 == 1) childStarted = childStarted && read(ready[0], &started, 1) == 1;
        close(ready[0]);
        if (childStarted) std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int ignored = 0;
        waitpid(child, &ignored, 0);

        const auto status = load(gameCenter);
        const int index = status->currentShipIdx();
        EXPECT_GE(index, reached) << "round " << round << ": progress went back";
        EXPECT_LE(index, ENTRIES) << "round " << round;
        // A token is stored only after its entry's completion was written: none lies
        // beyond the index. (One cut between the two leaves its entry's token out.)
        for (int i = index; i < index + 5 && i < ENTRIES; ++i) {
            EXPECT_FALSE(status->isExtraStored("T" + std::to_string(i))) << "round " << round << " token " << i;
        }

        reached = index;
    }
    EXPECT_GT(reached, 0) << "the game never got to write";

    platform::io::SqliteDatabase database;
    ASSERT_TRUE(database.open(storage / GameStatusDB::FILE_NAME));
    auto check = database.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.columnText(0), "ok");
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// The progress database, killed the moment a change of level index reaches it.
class KilledAtTheRow : public GameStatusDB {
public:
    void changeLevel(int lvl) override {
        if (armed) ::kill(::getpid(), SIGKILL);
        GameStatusDB::changeLevel(lvl);
    }
    bool armed = false;
};

std::optional<std::int32_t> levelFile(const std::filesystem::path& storage) {
    const auto bytes = platform::io::FileStore::readBytes(storage / "level");
    if (!bytes || bytes->size() != 4) return std::nullopt;
    return static_cast<std::int32_t>((std::uint32_t{(*bytes)[0]} << 24) | (std::uint32_t{(*bytes)[1]} << 16) |
                                     (std::uint32_t{(*bytes)[2]} << 8) | std::uint32_t{(*bytes)[3]});
}

// A completion writes "/level", then the database: a kill between the two, or a database
// set aside and made afresh, leaves them apart, and the next start brings them together.
TEST(GameStatusCrashTest, TheTwoStoresAgreeAgainAfterAKillBetweenTheirWritesOrASetAside) {
    const auto storage = freshStorage("GameStatusAgree");
    platform::core::ErrorCapture errors;
    com::kovra::gameCenter::GameCenterController gameCenter(nullptr);
    load(gameCenter)->levelCompleted("L0");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto db = std::make_unique<KilledAtTheRow>();
        KilledAtTheRow& row = *db;
        GameStatus status(std::move(db), gameCenter);
        row.armed = true;
        status.levelCompleted("L1");
        _exit(0);
    }
    int ended = 0;
    ASSERT_EQ(waitpid(child, &ended, 0), child);
    ASSERT_TRUE(WIFSIGNALED(ended)) << "the kill came between the two writes";
    EXPECT_EQ(levelFile(storage), 2);
    EXPECT_EQ(GameStatusDB().level(), 1) << "the row was not written";

    EXPECT_EQ(load(gameCenter)->currentShipIdx(), 2);
    EXPECT_EQ(GameStatusDB().level(), 2);
    EXPECT_EQ(levelFile(storage), 2);

    // The database is damaged, set aside and made afresh: its level row starts at 0.
    for (int i = 2; i < 11; ++i) load(gameCenter)->levelCompleted("L" + std::to_string(i));
    std::ofstream(storage / GameStatusDB::FILE_NAME, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    std::filesystem::remove(storage / (std::string(GameStatusDB::FILE_NAME) + "-wal"));
    errors.clear();
    EXPECT_EQ(load(gameCenter)->currentShipIdx(), 11);
    EXPECT_TRUE(errors.contains("moved aside to status.db.unreadable")) << errors.messages().front();
    EXPECT_EQ(GameStatusDB().level(), 11);
    EXPECT_EQ(levelFile(storage), 11);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
