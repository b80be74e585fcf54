/*
 * Tests how saved progress is read, reconciled, changed and written, with real files in a scratch
 * storage folder, a level and extras store that is either in memory or a real SQLite file, and a
 * back end that records its calls. The fixture points process-wide state (storage folder, menu,
 * extras, shared object) at fresh data before a test and clears the menu, extras and shared object
 * afterwards. A typical test lays down files, calls start() to build a status over them, acts on
 * it, then compares the status, the bytes on disk and the recorded calls. Error captures and write
 * hooks must be set up before the action they observe, and the raw pointers to the fakes are good
 * only as long as their owners live.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/utils/SharedObjectData.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/GameStatusDB.h"
#include "orvanta/menu/InMemoryGameStatusDB.h"
#include "orvanta/menu/LevelStatusData.h"
#include "orvanta/menu/RecordingGameCenter.h"
#include "orvanta/menu/SaveFiles.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/SolCodec.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/XmlDocument.h"
#include "support/FailingSqliteDisk.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::GameCenterController;
using com::kovra::utils::SharedObjectData;
using orvanta::data::ExtraData;
using orvanta::data::MainData;
using orvanta::data::menu::MenuData;
using orvanta::menu::GameStatus;
using orvanta::menu::LevelStatusData;
using orvanta::menu::SaveFiles;
using orvanta::menu::testing::InMemoryGameStatusDB;
using orvanta::menu::testing::RecordingGameCenter;
using platform::core::ErrorCapture;
using platform::io::AmfValue;
using platform::io::AppFolders;
using platform::io::FileStore;
using platform::io::SolCodec;
using platform::io::XmlDocument;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

// Short names let the expected status lists read as one word per menu entry, in menu order.
constexpr int NOT_COMPLETED = GameStatus::NOT_COMPLETED;
constexpr int COMPLETED = GameStatus::COMPLETED;
constexpr int CURRENT = GameStatus::CURRENT;

// The menu of these tests: a comic and four levels, listed out of order in the file.
const Texts MENU{"intro", "dock", "lab", "storm", "end"};
// Also the highest valid level index: 0 to 4 name the entry to play next, and 5 means that the
// whole menu is done. Must agree with MENU and with the buttons in useMenu().
constexpr int MENU_SIZE = 5;

// Installs the menu in the static MainData, where the status under test finds it. The buttons are
// shuffled so that the attribute i, not the order in the document, has to decide an entry's place:
// "lab" comes first in the text but has index 2. MENU must hold the same names in index order.
void useMenu() {
    const auto document = XmlDocument::parse(
        "<menu><button i=\"2\" level=\"lab\" graphic=\"b2\"/><button i=\"0\" level=\"intro\" comic=\"1\"/>"
        "<button i=\"1\" level=\"dock\" graphic=\"b1\"/><button i=\"4\" level=\"end\" graphic=\"b4\"/>"
        "<button i=\"3\" level=\"storm\" graphic=\"b3\"/></menu>");
    com::kovra::errors::RejectedRecords rejected;
    MainData::menuData = std::make_shared<MenuData>(document->root(), rejected);
}

// The known extras: a, b, c and the tokens t0 .. t69.
void useExtras() {
    // The tokens follow a, b and c without a gap: t0 gets i = 0 + 3 = 3 and t69 gets 72, which
    // makes 73 extras. Seventy tokens are needed by the test that stores one after another past
    // the sixtieth.
    std::string xml = "<extras><extra i=\"0\" name=\"a\"/><extra i=\"1\" name=\"b\"/><extra i=\"2\" name=\"c\"/>";
    for (int i = 0; i < 70; ++i) {
        xml += "<extra i=\"" + std::to_string(i + 3) + "\" name=\"t" + std::to_string(i) + "\"/>";
    }
    const auto document = XmlDocument::parse(xml + "</extras>");
    MainData::extraData = std::make_shared<ExtraData>(document->root());
}

// Encodes a level index as the level file holds it, highest byte first: 3 becomes 00 00 00 03. The
// value goes through an unsigned type so that negative indexes keep their bit pattern when
// shifted: -3 becomes ff ff ff fd.
Bytes bigEndian(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

// Writes through a plain stream rather than FileStore, so a test's own preparations neither count
// in a WriteWatch nor fail because of one. An existing file is truncated, which lets a loop reuse
// the same name.
void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps a missing file (nullopt) apart from an empty one (empty string), since the flag file tests
// expect a report for the second and none for the first.
std::optional<std::string> readText(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One menu-entry record of an older release: {status: n}.
AmfValue record(AmfValue status) { return AmfValue::anonymous({{"status", std::move(status)}}); }

// Builds the keyed AMF dictionary that the migration accepts, keeping the records in the order
// given. An anonymous object with the same content is a different AMF type and is not migrated, as
// a later test shows. The records are taken by value so that they can be moved out.
AmfValue dictionary(std::vector<std::pair<std::string, AmfValue>> records) {
    auto levels = std::make_shared<AmfValue::Dictionary>();
    for (auto& [name, value] : records) levels->entries.emplace_back(AmfValue(name), std::move(value));
    return AmfValue(levels);
}

// Counts the files written, and fails them when asked.
class WriteWatch {
public:
    // The hook captures this object, which is why copying is forbidden: a copy would leave the
    // hook counting into the first one. A file passes through several steps, so counting at
    // TempCreated gives one per write. When failing, the error is returned at whichever step comes
    // first, so no write gets through.
    explicit WriteWatch(bool failing = false) {
        FileStore::setWriteHook([this, failing](FileStore::WriteStep step) {
            if (step == FileStore::WriteStep::TempCreated) ++writes;
            return failing ? std::errc::io_error : std::errc{};
        });
    }
    // Sets an empty hook instead of putting back an earlier one, so two watches must not overlap
    // in one scope.
    ~WriteWatch() { FileStore::setWriteHook({}); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;
    int writes = 0;
};

// Gives a test an empty storage folder, the five-entry menu, the known extras and a Game Center
// facade over a recording back end. The helpers write and read progress files directly, so that
// what the status did to the disk is judged without going through its own code.
class GameStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is emptied before it becomes the storage folder, so progress left by the
        // previous test cannot be read as this one's. The shared object is closed for the same
        // reason: one still open would answer with earlier content.
        storage_ = test_support::scratchFolder("GameStatusTest") / "storage";
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        AppFolders::setStorageFolder(storage_);
        SharedObjectData::closeGameData();
        useMenu();
        useExtras();
        // A facade of the tests' own over a recording back end: the game's facade keeps
        // the back end it was first built with.
        GameCenterController::setPlatformBackEnd([this] {
            // The pointer is noted before ownership passes to the facade. It stays usable for the
            // whole test because facade_ holds the back end until the fixture goes.
            auto backEnd = std::make_unique<RecordingGameCenter>();
            backEnd_ = backEnd.get();
            return backEnd;
        });
        // Takes up what building a facade with a null token reports, so that it does not show up
        // among the errors a test checks.
        ErrorCapture singletonReport;
        facade_ = std::make_unique<GameCenterController>(nullptr);
        // The factory captured this fixture, so it is taken out again as soon as the facade is
        // built; a controller made later must not call into a fixture that is gone.
        GameCenterController::setPlatformBackEnd(nullptr);
    }

    // The menu, the extras and the shared object are static and outlive the fixture, so they are
    // dropped here rather than left for the next test to find.
    void TearDown() override {
        SharedObjectData::closeGameData();
        MainData::menuData.reset();
        MainData::extraData.reset();
    }

    // A status started over the files of the storage folder and a store whose level row
    // holds dbLevel (-1: none) and whose extras rows are dbRows. What the start wrote to
    // the store is in startCalls_, and the store's calls begin after it.
    std::unique_ptr<GameStatus> start(int dbLevel = -1,
                                      std::map<std::string, orvanta::menu::ExtraStatusData> dbRows = {}) {
        // db_ is taken before the store is moved into the status, which then owns it. It is valid
        // only while the returned status lives, and another start() points it at the new store.
        // After a bare start() used inside an expectation, db_ must not be touched.
        auto db = std::make_unique<InMemoryGameStatusDB>();
        db->levelRow = dbLevel;
        db->rows = std::move(dbRows);
        db_ = db.get();
        auto status = std::make_unique<GameStatus>(std::move(db), *facade_);
        // Empties the call list as it is saved, so a test sees the start's own writes in
        // startCalls_ and compares db_->calls with just what it triggered itself.
        startCalls_ = std::exchange(db_->calls, {});
        return status;
    }

    fs::path file(const std::string& name) const { return storage_ / name; }
    // The path as the error messages spell it, joined as text with a slash; file() gives the same
    // place as a filesystem path.
    std::string path(const std::string& name) const { return AppFolders::storageFolder().string() + "/" + name; }
    void writeLevelFile(std::int32_t level) const { writeBytes(file("level"), bigEndian(level)); }
    // "/level" as 4 big-endian bytes; none when missing or of another length.
    std::optional<std::int32_t> levelFile() const {
        const std::optional<std::string> text = readText(file("level"));
        if (!text || text->size() != 4) return std::nullopt;
        std::uint32_t bits = 0;
        // The cast to an unsigned byte matters where char is signed: a byte of ff would otherwise
        // widen to ffffffff and overwrite the bytes already gathered. ff ff ff fd comes out as -3.
        for (const char byte : *text) bits = (bits << 8) | static_cast<std::uint8_t>(byte);
        return static_cast<std::int32_t>(bits);
    }

    // The shared object as an older release left it.
    void writeSharedObject(const AmfValue& levelsInformation) const {
        // Encodes a shared object with the single value levelsInformation, under the name the file
        // also bears. A failed assertion here returns from this helper alone; the calling test
        // goes on and fails at its own checks.
        const auto bytes = SolCodec::write({"GameData_Kovra.io", {{"levelsInformation", levelsInformation}}});
        ASSERT_TRUE(bytes);
        writeBytes(file("GameData_Kovra.io.sol"), *bytes);
    }

    // Asks by name in MENU order, so position n of the result is the status of menu index n.
    static std::vector<int> statuses(const GameStatus& status) {
        std::vector<int> all;
        for (const std::string& name : MENU) all.push_back(status.getLevelStatus(name).status);
        return all;
    }

    fs::path storage_;
    // Passed by reference to the statuses, so it must outlive them; being a member, it is still
    // there when a test's local status is destroyed.
    std::unique_ptr<GameCenterController> facade_;
    RecordingGameCenter* backEnd_ = nullptr;
    InMemoryGameStatusDB* db_ = nullptr;
    Texts startCalls_;
};

// ---- start-up -------------------------------------------------------------------------

TEST_F(GameStatusTest, AFirstRunStartsAtTheFirstEntryAndWritesNothing) {
    // Capture and watch stand before start(), so they cover reading and reconciling as well as
    // what follows.
    ErrorCapture errors;
    WriteWatch watch;
    // A first run's database is made with its level row at 0.
    const auto status = start(0);
    EXPECT_EQ(status->currentShipIdx(), 0);
    EXPECT_EQ(status->lastLevelSelected, 0);
    EXPECT_EQ(statuses(*status),
              (std::vector<int>{CURRENT, NOT_COMPLETED, NOT_COMPLETED, NOT_COMPLETED, NOT_COMPLETED}));
    EXPECT_FALSE(status->hasDoneFirstTime);
    EXPECT_FALSE(status->hasCompletedGame);
    EXPECT_FALSE(status->isChangingLevel);
    // File and row agree here, a missing file counting as 0 against a row of 0, so there is
    // nothing to bring into line. A write at this point would create a level file before the
    // player has done anything.
    EXPECT_EQ(watch.writes, 0);
    EXPECT_FALSE(fs::exists(file("level")));
    EXPECT_TRUE(startCalls_.empty());
    EXPECT_TRUE(backEnd_->calls.empty());
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// The two stores part when a kill falls between the two writes of a change, or when one
// is set aside and made afresh: the start brings the one behind up to the other.
TEST_F(GameStatusTest, TheLargerOfTheLevelFileAndTheDatabaseRowWinsAndTheOtherIsBroughtToIt) {
    struct Case {
        std::int32_t file;
        int db;
        int index;
    };
    // Traced: file 3 and row 5 give index 5, one file write and no store call. File 5 and row 3
    // give 5, no file write and "changeLevel 5". File 4 without a row gives 4 and makes the row.
    // Equal values cause no write on either side.
    for (const Case& c : {Case{3, 5, 5}, Case{5, 3, 5}, Case{4, -1, 4}, Case{0, 2, 2}, Case{2, 2, 2}}) {
        writeLevelFile(c.file);
        ErrorCapture errors;
        WriteWatch watch;
        const auto status = start(c.db);
        EXPECT_EQ(status->currentShipIdx(), c.index) << c.file << " " << c.db;
        EXPECT_EQ(status->lastLevelSelected, c.index);
        EXPECT_TRUE(status->hasDoneFirstTime);
        EXPECT_EQ(levelFile(), c.index);
        EXPECT_EQ(watch.writes, c.file == c.index ? 0 : 1) << c.file << " " << c.db;
        EXPECT_EQ(startCalls_, c.db == c.index ? Texts{} : Texts{"changeLevel " + std::to_string(c.index)});
        EXPECT_TRUE(errors.empty());
    }
    // Index 3 of 5: three completed, the fourth next.
    writeLevelFile(3);
    EXPECT_EQ(statuses(*start()), (std::vector<int>{COMPLETED, COMPLETED, COMPLETED, CURRENT, NOT_COMPLETED}));
}

// The file must be exactly 4 bytes. Shorter and longer files are both tried; for length 5 the
// bytes are 00 00 00 03 00, so reading just the first four would wrongly give 3. The value counts
// as 0, and a row of 2 then wins as the larger.
TEST_F(GameStatusTest, ALevelFileOfAnotherLengthReadsAsZeroAndIsReported) {
    for (const std::size_t length : {0u, 3u, 5u, 8u}) {
        for (const int db : {-1, 2}) {
            Bytes bytes = bigEndian(3);
            bytes.resize(length, 0);
            writeBytes(file("level"), bytes);
            ErrorCapture errors;
            const auto status = start(db);
            EXPECT_EQ(status->currentShipIdx(), db < 0 ? 0 : db) << length;
            EXPECT_EQ(errors.messages(), Texts{"Wrong length of level file " + path("level") + ": " +
                                               std::to_string(length) + " bytes, 4 expected"});
            // Written again, as the game writes it.
            EXPECT_EQ(levelFile(), status->currentShipIdx()) << length;
        }
    }
}

TEST_F(GameStatusTest, ALevelIndexOutsideTheMenuIsDamagedAndTheOtherStoreWins) {
    struct Case {
        std::optional<std::int32_t> file;
        int db;
        int index;
        Texts reports;
    };
    const std::string level = path("level");
    const auto damaged = [](const std::string& index, const std::string& source) {
        return "Level index " + index + " from " + source + " outside 0..5: damaged, not used";
    };
    // Indexes 0 to 5 are valid, 5 included, so the last case brings no report. A value outside is
    // dropped, not clamped: 9 without a row gives 0, not 5. Dropping it also keeps a huge number
    // from winning as the larger: file 1 with row 2000000000 gives 1. When both are damaged the
    // file is reported first.
    const std::vector<Case> cases{
        {0x7fffffff, 2, 2, {damaged("2147483647", level)}},
        {9, -1, 0, {damaged("9", level)}},
        {-3, -1, 0, {damaged("-3", level)}},
        {-3, 2, 2, {damaged("-3", level)}},
        {std::nullopt, 7, 0, {damaged("7", "status.db")}},
        {std::nullopt, -8, 0, {damaged("-8", "status.db")}},
        {1, 2000000000, 1, {damaged("2000000000", "status.db")}},
        {6, 7, 0, {damaged("6", level), damaged("7", "status.db")}},
        {MENU_SIZE, -1, MENU_SIZE, {}},
    };
    for (const Case& c : cases) {
        // The round before may have left a repaired file, which would stand in for the missing one
        // in the cases without a file.
        fs::remove(file("level"));
        if (c.file) writeLevelFile(*c.file);
        ErrorCapture errors;
        const auto status = start(c.db);
        EXPECT_EQ(status->currentShipIdx(), c.index) << c.file.value_or(-1) << " " << c.db;
        EXPECT_EQ(errors.messages(), c.reports);
        // A damaged value does not stay: both stores hold the index chosen (a missing file
        // stands for 0).
        EXPECT_EQ(levelFile(), c.file || c.index != 0 ? std::optional<std::int32_t>(c.index) : std::nullopt);
        // Holds for the cases that start without a row too: once a level file with a damaged value
        // is read as 0, the row is made with 0.
        EXPECT_EQ(db_->levelRow, c.index) << c.file.value_or(-1) << " " << c.db;
    }
    // Everything done: no entry is left to play.
    writeLevelFile(MENU_SIZE);
    EXPECT_EQ(statuses(*start()), std::vector<int>(MENU_SIZE, COMPLETED));
}

TEST_F(GameStatusTest, ADamagedDatabaseRowLeavesTheLevelFileInCharge) {
    // Two kinds of damage: a number too large for a 32-bit index, and text where a number belongs.
    // Both must be refused by the read rather than cut down or turned into 0.
    for (const char* position : {"99999999999", "'abc'"}) {
        fs::remove(file("status.db"));
        { orvanta::menu::GameStatusDB created; }
        {
            // Writes past the game's own class, which would not store such a value. The table was
            // made by the GameStatusDB in the block before, and this block closes the raw
            // connection before the status opens the same file.
            platform::io::SqliteDatabase raw;
            ASSERT_TRUE(raw.open(file("status.db")));
            ASSERT_TRUE(raw.exec(std::string("UPDATE level SET position = ") + position));
        }
        writeLevelFile(2);
        ErrorCapture errors;
        GameStatus status(std::make_unique<orvanta::menu::GameStatusDB>(), *facade_);
        EXPECT_EQ(status.currentShipIdx(), 2) << position;
        ASSERT_EQ(errors.messages().size(), 1u) << position;
        // Position 0 as the search limit makes rfind a test for a prefix; the rest of the message
        // is left open.
        EXPECT_EQ(errors.messages().front().rfind("Error SELECT db 20 datatype mismatch", 0), 0u)
            << errors.messages().front();
        // Read through a new connection, so the 2 comes from the database file and not from the
        // memory of the status still open.
        EXPECT_EQ(orvanta::menu::GameStatusDB().level(), 2) << "the row is mended";
    }
}

// A flag file that holds nothing (a power loss soon after its rename may leave it so) is
// told, and reads as not there rather than as set.
TEST_F(GameStatusTest, TheFlagFilesCountAsSetUnlessTheySayZeroOrHoldNothing) {
    struct Case {
        std::optional<std::string> text;
        bool isSet;
    };
    // The whole text is compared, not its number: "0" alone means not set, while "00" counts as
    // set. A missing file and an empty one both read as not set, but the empty one is also
    // reported.
    for (const Case& c :
         {Case{std::nullopt, false}, Case{"0", false}, Case{"1", true}, Case{"", false}, Case{"00", true}}) {
        for (const char* name : {"firstTime", "completed"}) {
            fs::remove(file(name));
            if (c.text) writeBytes(file(name), Bytes(c.text->begin(), c.text->end()));
        }
        ErrorCapture errors;
        const auto status = start();
        EXPECT_EQ(status->hasDoneFirstTime, c.isSet) << c.text.value_or("missing");
        EXPECT_EQ(status->hasCompletedGame, c.isSet) << c.text.value_or("missing");
        // An empty one is a save the player lost: told in a quiet run too, naming the file.
        std::vector<std::string> told;
        if (c.text == "") {
            for (const char* name : {"firstTime", "completed"}) {
                told.push_back("saved progress is damaged: " + path(name) + " is empty: read as not set");
            }
        }
        EXPECT_EQ(errors.messages(), told) << c.text.value_or("missing");
        EXPECT_EQ(errors.notices(), told) << c.text.value_or("missing");
    }
    // Past the first entry, the first level has been played whatever the file says.
    writeBytes(file("firstTime"), Bytes{'0'});
    // The flag file still says 0 here, so the true result has to come from the level index of 1.
    // The next two lines show the same with the level file gone and the row at 1.
    writeLevelFile(1);
    EXPECT_TRUE(start()->hasDoneFirstTime);
    fs::remove(file("level"));
    EXPECT_TRUE(start(1)->hasDoneFirstTime);
}

// A tool that links files of equal bytes, or a backup made with hard links, gives the
// flag files other names: they read as they say, and a change of one leaves the others.
TEST_F(GameStatusTest, FlagFilesWithOtherNamesReadAsTheySayAndAChangeLeavesTheOthers) {
    // Three names share one set of bytes. Writing "0" in place would change all three, so the
    // reset has to put a new file under its own name. The cloud copy is included to show that
    // names outside the flag files are spared as well.
    writeBytes(file("firstTime"), Bytes{'1'});
    fs::create_hard_link(file("firstTime"), file("completed"));
    fs::create_directories(storage_ / "cloud");
    fs::create_hard_link(file("firstTime"), file("cloud/levelData.txt"));
    ErrorCapture errors;
    const auto status = start();
    EXPECT_TRUE(status->hasDoneFirstTime);
    EXPECT_TRUE(status->hasCompletedGame);
    status->resetCompletedGame();
    EXPECT_EQ(readText(file("completed")), "0");
    EXPECT_EQ(readText(file("firstTime")), "1");
    EXPECT_EQ(readText(file("cloud/levelData.txt")), "1");
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    EXPECT_TRUE(start()->hasDoneFirstTime);
}

// ---- migration from the older release ---------------------------------------------------

TEST_F(GameStatusTest, TheLevelRecordsOfAnOlderReleaseAreMigratedOnceAndWritten) {
    struct Case {
        const char* what;
        AmfValue levels;
        int index;
    };
    // The index is the place of the first known record that is not completed, or one past the last
    // completed one if there is none. Intro and lab completed give 2 + 1 = 3, the missing dock
    // holding nothing back. A double of 1.0 counts as completed and 1.5 does not, so that case
    // stops at dock, index 1.
    const std::vector<Case> cases{
        {"the first record not completed", dictionary({{"intro", record(1)}, {"dock", record(2)}, {"lab", record(0)}}),
         1},
        {"records of entries before it need not be there", dictionary({{"dock", record(1)}, {"storm", record(0)}}), 3},
        {"a record without a status is not completed",
         dictionary({{"intro", record(1)}, {"dock", AmfValue::anonymous({})}}), 1},
        {"a completed status may be a double", dictionary({{"intro", record(1.0)}, {"dock", record(1.5)}}), 1},
        {"names outside the menu are ignored",
         dictionary({{"ghost", record(0)}, {"intro", record(1)}, {"dock", record(0)}}), 1},
        {"no records", dictionary({}), 0},
        {"only records outside the menu", dictionary({{"ghost", record(0)}}), 0},
        // Every record completed: the player goes on after the last of them.
        {"completed up to the third entry", dictionary({{"intro", record(1)}, {"dock", record(1)}, {"lab", record(1)}}),
         3},
        {"completed with a gap", dictionary({{"intro", record(1)}, {"lab", record(1)}}), 3},
        {"the whole menu completed",
         dictionary(
             {{"intro", record(1)}, {"dock", record(1)}, {"lab", record(1)}, {"storm", record(1)}, {"end", record(1)}}),
         MENU_SIZE},
    };
    for (const Case& c : cases) {
        // The level file written by the round before would stop the migration, so it goes first.
        // Closing the shared object makes the next start read the new file instead of the one
        // already open.
        fs::remove(file("level"));
        writeSharedObject(c.levels);
        SharedObjectData::closeGameData();
        ErrorCapture errors;
        const auto status = start();
        EXPECT_EQ(status->currentShipIdx(), c.index) << c.what;
        // Written even when the index is 0: the file's existence is what marks the migration as
        // done, so that old records are not consulted at the next start.
        EXPECT_EQ(levelFile(), c.index) << c.what;
        EXPECT_EQ(startCalls_, Texts{"changeLevel " + std::to_string(c.index)}) << c.what;
        EXPECT_EQ(status->lastLevelSelected, c.index) << c.what;
        EXPECT_TRUE(errors.empty()) << c.what;
    }

    // Once "/level" exists, the shared object is not read again.
    writeSharedObject(dictionary({{"intro", record(1)}, {"dock", record(1)}, {"lab", record(0)}}));
    // The shared object would give 2 and the level file says 1, so a result of 1 shows that the
    // file alone was used.
    writeLevelFile(1);
    SharedObjectData::closeGameData();
    EXPECT_EQ(start()->currentShipIdx(), 1);
}

TEST_F(GameStatusTest, MigratedProgressOutlivesDamageToTheLevelFile) {
    writeSharedObject(dictionary({{"intro", record(1)}, {"dock", record(1)}, {"lab", record(0)}}));
    // The temporary status migrates index 2 into the level file and into a real status.db, and is
    // gone before the damage is done.
    EXPECT_EQ(GameStatus(std::make_unique<orvanta::menu::GameStatusDB>(), *facade_).currentShipIdx(), 2);
    // Out of range, too short, and a well-formed 0. The last is not recognisable as damage, yet
    // the row of 2 still wins as the larger, so the migrated progress survives in all three
    // rounds.
    for (const Bytes& damage : {bigEndian(0x7fffffff), Bytes{0, 0}, bigEndian(0)}) {
        writeBytes(file("level"), damage);
        ErrorCapture errors;
        GameStatus status(std::make_unique<orvanta::menu::GameStatusDB>(), *facade_);
        EXPECT_EQ(status.currentShipIdx(), 2) << damage.size();
    }
    // A database row above the migrated index wins, and the file takes it.
    fs::remove(file("level"));
    // The shared object still gives 2 and the row holds 4. The larger is taken, so the row needs
    // no call and just the file is written.
    const auto status = start(4);
    EXPECT_TRUE(startCalls_.empty());
    EXPECT_EQ(levelFile(), 4);
}

TEST_F(GameStatusTest, WithoutADictionaryOfLevelRecordsNothingIsMigrated) {
    // No shared object, a string, an anonymous object with valid records inside, and null. None of
    // them is a dictionary, so no level file appears; compare an empty dictionary, which is
    // migrated as index 0 and does write it.
    const std::vector<std::optional<AmfValue>> values{
        std::nullopt,
        AmfValue("intro"),
        AmfValue::anonymous({{"intro", record(1)}}),
        AmfValue(nullptr),
    };
    for (const auto& value : values) {
        fs::remove(file("GameData_Kovra.io.sol"));
        if (value) writeSharedObject(*value);
        SharedObjectData::closeGameData();
        const auto status = start();
        EXPECT_EQ(status->currentShipIdx(), 0);
        EXPECT_FALSE(fs::exists(file("level")));
    }
}

// ---- completions and resets ---------------------------------------------------------------

TEST_F(GameStatusTest, ACompletionMakesTheNextEntryCurrentAndWritesTheFileBeforeTheDatabase) {
    writeLevelFile(2);
    const auto status = start();
    std::optional<std::int32_t> fileAtDatabaseWrite;
    // Runs inside the store's changeLevel and notes what the level file holds at that moment.
    // Finding 3 there proves that the file was written first, so a kill between the two writes
    // leaves the file ahead and the next start raises the row to it.
    db_->beforeChangeLevel = [&](int) { fileAtDatabaseWrite = levelFile(); };
    ErrorCapture errors;

    status->levelCompleted("lab");
    EXPECT_EQ(status->currentShipIdx(), 3);
    EXPECT_EQ(status->lastLevelSelected, 3);
    EXPECT_TRUE(status->isChangingLevel);
    EXPECT_EQ(statuses(*status), (std::vector<int>{COMPLETED, COMPLETED, COMPLETED, CURRENT, NOT_COMPLETED}));
    EXPECT_EQ(levelFile(), 3);
    EXPECT_EQ(fileAtDatabaseWrite, 3);
    EXPECT_EQ(db_->calls, Texts{"changeLevel 3"});
    EXPECT_EQ(backEnd_->calls, Texts{"syncAndSubmitScore 3"});

    // Replaying a completed level or comic changes and writes nothing.
    status->isChangingLevel = false;
    // Placed after the first completion, so its count covers the replays alone. Lab and intro lie
    // below the current index 3, and progress must not move back or be submitted again for them.
    WriteWatch watch;
    for (const char* name : {"lab", "intro"}) status->levelCompleted(name);
    EXPECT_EQ(status->currentShipIdx(), 3);
    EXPECT_FALSE(status->isChangingLevel);
    EXPECT_EQ(watch.writes, 0);
    EXPECT_EQ(db_->calls.size(), 1u);
    EXPECT_EQ(backEnd_->calls.size(), 1u);

    // A name no menu entry bears changes nothing either.
    status->levelCompleted("nowhere");
    EXPECT_EQ(status->currentShipIdx(), 3);
    EXPECT_EQ(watch.writes, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameStatusTest, CompletingTheLastEntryLeavesNoneCurrent) {
    writeLevelFile(4);
    const auto status = start();
    status->levelCompleted("end");
    EXPECT_EQ(status->currentShipIdx(), MENU_SIZE);
    // There is no entry to move on to at index 5, so the flag that announces a change of level
    // stays down, unlike after completing lab.
    EXPECT_FALSE(status->isChangingLevel);
    EXPECT_EQ(statuses(*status), std::vector<int>(MENU_SIZE, COMPLETED));
    EXPECT_EQ(levelFile(), MENU_SIZE);
    EXPECT_EQ(backEnd_->calls, Texts{"syncAndSubmitScore 5"});
    // A restart agrees.
    EXPECT_EQ(start()->currentShipIdx(), MENU_SIZE);
}

TEST_F(GameStatusTest, AFailedLevelWriteIsReportedAndTheDatabaseAndCloudStillGetTheIndex) {
    const auto status = start();
    // Set after start(), so the failure meets the write of the completion and nothing earlier.
    WriteWatch failing(true);
    ErrorCapture errors;
    status->levelCompleted("intro");
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(errors.messages()[0].rfind("error saving file " + path("level") + " ", 0), 0u) << errors.messages()[0];
    EXPECT_FALSE(fs::exists(file("level")));
    EXPECT_EQ(status->currentShipIdx(), 1);
    // The failed file write does not end the change: the row and the cloud still get index 1. At
    // the next start the row is then the larger value and brings the file up to it.
    EXPECT_EQ(db_->calls, Texts{"changeLevel 1"});
    EXPECT_EQ(backEnd_->calls, Texts{"syncAndSubmitScore 1"});
}

// A folder, or anything else that is no file of one name, where a progress file belongs
// is no progress: it is set aside by the next save there, told with its path, and the
// file is made again.
TEST_F(GameStatusTest, AProgressFilesPlaceTakenByTheWrongKindIsClearedAtTheStartAndWrittenByItsNextSave) {
    // A progress file's name, the call that saves it and the bytes expected afterwards. The level
    // bytes are given with an explicit length because a plain literal would end at its first zero
    // byte.
    const struct {
        const char* name;
        std::function<void(GameStatus&)> save;
        std::string saved;
    } places[] = {
        {"level", [](GameStatus& status) { status.levelCompleted("intro"); }, std::string("\x00\x00\x00\x01", 4)},
        {"completed", [](GameStatus& status) { status.completedGame(); }, "1"},
        {"firstTime", [](GameStatus& status) { status.playedFirstLevel(); }, "1"},
    };
    for (const auto& place : places) {
        fs::remove_all(storage_);
        fs::create_directories(file(place.name) / "inside");
        ErrorCapture errors;
        // Has to run before start(), which reads these places. It moves the folder away, so the
        // start finds the file missing rather than something it cannot read.
        SaveFiles::clearPlaces();
        const auto status = start();
        const std::vector<std::string> told{file(place.name).string() + " is a folder, not a file: set aside as " +
                                            place.name + ".unreadable"};
        EXPECT_EQ(errors.messages(), told) << place.name;
        EXPECT_FALSE(fs::exists(file(place.name))) << place.name;
        place.save(*status);
        // Still just the one report: the save finds a free place and has nothing more to tell.
        EXPECT_EQ(errors.messages(), told) << place.name;
        EXPECT_EQ(readText(file(place.name)), place.saved) << place.name;
        // The folder is renamed with its content, not deleted, so whatever the player had in it
        // can still be found.
        EXPECT_TRUE(fs::is_directory(file(std::string(place.name) + ".unreadable") / "inside")) << place.name;
    }
}

// A returning player never writes "/firstTime" again: what stands in its place is set
// aside at the start, told, and the mark made again, so that taps skip the intro from
// the next run on.
TEST_F(GameStatusTest, WhatTakesTheFirstTimeMarksPlaceIsSetAsideAtTheStartAndTheMarkMadeAgain) {
    const auto socket = [](const fs::path& p) {
        // A socket's name is short: it is bound from its folder.
        const fs::path working = fs::current_path();
        // The working folder belongs to the whole process, so it is put back before the lambda
        // returns; other relative paths would otherwise resolve inside the storage folder.
        fs::current_path(p.parent_path());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = p.filename().string();
        // Copies at most one byte less than the field holds. The address was zeroed above, so the
        // name stays terminated without a further step.
        name.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        fs::current_path(working);
    };
    const struct {
        const char* kind;
        const char* is;
        std::function<void(const fs::path&)> make;
    } places[] = {
        {"folder", "a folder, not a file", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"socket", "not a regular file", socket},
    };
    for (const auto& place : places) {
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        // With file and row both at 2 the player is past the first entry, so hasDoneFirstTime is
        // true without the mark. Nothing in normal play would write the mark again, which is why
        // restoring it is a step of its own.
        writeLevelFile(2);
        place.make(file("firstTime"));
        // The precondition of the round: FileStore does not count a folder or a socket as an
        // existing file, so the mark reads as missing although its name is taken.
        ASSERT_FALSE(FileStore::exists(file("firstTime"))) << place.kind;
        ErrorCapture errors;
        const SaveFiles::SetAside setAside = SaveFiles::clearPlaces();
        const auto status = start(2);
        // Works from what clearPlaces() returned, so the order is fixed: clear the places, start,
        // then restore. The file afterwards holds "1" as if freshly played.
        status->restoreFirstTimeMark(setAside);
        EXPECT_EQ(errors.messages(), std::vector<std::string>{file("firstTime").string() + " is " + place.is +
                                                              ": set aside as firstTime.unreadable"})
            << place.kind;
        EXPECT_TRUE(status->hasDoneFirstTime) << place.kind;
        EXPECT_EQ(readText(file("firstTime")), "1") << place.kind;
        EXPECT_TRUE(FileStore::exists(file("firstTime"))) << place.kind;
    }
}

TEST_F(GameStatusTest, ARestartClearsAllProgressForTheRun) {
    writeLevelFile(3);
    // The row for "a" is stored but not viewed, and it is loaded next so that resetExtras() has
    // something in memory to clear as well as in the store.
    const auto status = start(3, {{"a", {"a", true, false}}});
    status->loadExtras();
    status->playedFirstLevel();
    status->completedGame();
    EXPECT_EQ(readText(file("firstTime")), "1");
    EXPECT_EQ(readText(file("completed")), "1");
    status->isChangingLevel = true;
    // Drops the load of the extras from the list, so that the exact comparison below covers the
    // resets alone.
    db_->calls.clear();

    status->resetLevels();
    status->resetExtras();
    status->resetPlayedFirstLevel();
    status->resetCompletedGame();
    EXPECT_EQ(status->currentShipIdx(), 0);
    EXPECT_EQ(status->lastLevelSelected, 0);
    EXPECT_TRUE(status->isChangingLevel);  // left to the level strip
    EXPECT_EQ(statuses(*status),
              (std::vector<int>{CURRENT, NOT_COMPLETED, NOT_COMPLETED, NOT_COMPLETED, NOT_COMPLETED}));
    EXPECT_EQ(levelFile(), 0);
    EXPECT_EQ(readText(file("firstTime")), "0");
    EXPECT_EQ(readText(file("completed")), "0");
    EXPECT_FALSE(status->hasDoneFirstTime);
    EXPECT_FALSE(status->hasCompletedGame);
    // Two store calls for four resets: the first-time and completed marks live in their files and
    // do not reach the database.
    EXPECT_EQ(db_->calls, (Texts{"changeLevel 0", "clearExtras"}));
    EXPECT_FALSE(status->isExtraStored("a"));
    EXPECT_EQ(status->extrasFound, 0);
    EXPECT_EQ(status->extrasString(), "");

    // The extras stay cleared for the rest of the run.
    status->loadExtras();
    // The count is still 2, so the second loadExtras() did not query the store. Reading again
    // could bring rows back into a run that has been reset.
    EXPECT_EQ(db_->calls.size(), 2u);
    EXPECT_FALSE(status->hasNewExtras);

    const auto restarted = start(0);
    EXPECT_EQ(restarted->currentShipIdx(), 0);
    EXPECT_FALSE(restarted->hasDoneFirstTime);
    EXPECT_FALSE(restarted->hasCompletedGame);
}

// ---- extras -------------------------------------------------------------------------------

TEST_F(GameStatusTest, ExtrasAreLoadedOnceStoredOnceAndViewed) {
    // The values are name, stored, viewed. Just a and b count: c has a row but is not stored, and
    // "gone" is not among the known extras. That makes extrasFound 2, and the unviewed b makes
    // hasNewExtras true.
    const auto status = start(-1, {{"a", {"a", true, true}},
                                   {"b", {"b", true, false}},
                                   {"c", {"c", false, false}},
                                   {"gone", {"gone", true, false}}});
    EXPECT_EQ(status->extrasString(), "");  // nothing known before the load
    status->loadExtras();
    EXPECT_EQ(status->extrasFound, 2);
    EXPECT_TRUE(status->hasNewExtras);
    EXPECT_TRUE(status->isExtraStored("a"));
    EXPECT_TRUE(status->isExtraViewed("a"));
    EXPECT_FALSE(status->isExtraStored("c"));
    EXPECT_FALSE(status->isExtraStored("gone"));
    EXPECT_EQ(status->extrasString(), "a,1/b,0");
    status->loadExtras();
    EXPECT_EQ(db_->calls, Texts{"loadExtras"});

    db_->calls.clear();
    // Storing an extra twice returns false and leaves the store alone, so callers can tell a new
    // find from a repeated one.
    EXPECT_FALSE(status->storeExtra("a"));
    EXPECT_TRUE(db_->calls.empty());
    EXPECT_TRUE(status->storeExtra("c"));
    // In the recorded call the viewed mark comes before the stored mark: c is stored but not yet
    // seen, hence 0 1. Viewing it later gives 1 1.
    EXPECT_EQ(db_->calls, (Texts{"modifyExtra c 0 1", "updateExtrasTable"}));
    EXPECT_EQ(status->extrasFound, 3);
    EXPECT_EQ(status->extrasString(), "a,1/b,0/c,0");
    EXPECT_TRUE(backEnd_->calls.empty());  // the cloud copy waits for saveExtras
    status->saveExtras();
    EXPECT_EQ(backEnd_->calls, Texts{"saveGame"});

    db_->calls.clear();
    status->setExtraViewed("b");
    // c is still unviewed, so the badge must stay after b has been seen; it goes out with the last
    // one.
    EXPECT_TRUE(status->hasNewExtras);
    status->setExtraViewed("c");
    EXPECT_FALSE(status->hasNewExtras);
    EXPECT_EQ(db_->calls, (Texts{"modifyExtra b 1 1", "updateExtrasTable", "modifyExtra c 1 1", "updateExtrasTable"}));
    status->setExtraViewed("c");
    status->setExtraViewed("nothing here");
    // Unchanged from the two views before: viewing an extra again, or a name that is not stored,
    // writes nothing.
    EXPECT_EQ(db_->calls.size(), 4u);
    EXPECT_EQ(status->extrasString(), "a,1/b,1/c,1");
}

TEST_F(GameStatusTest, AStoreBeforeTheTitleScreenCountsFromTheSavedExtras) {
    std::map<std::string, orvanta::menu::ExtraStatusData> saved;
    // Nine extras are saved and loadExtras() is deliberately not called. storeExtra() must bring
    // in the saved rows itself: counting from an empty map would give 1 instead of 10 and miss the
    // achievement.
    for (int i = 0; i < 9; ++i) saved["t" + std::to_string(i)] = {"t" + std::to_string(i), true, true};
    const auto status = start(-1, saved);
    EXPECT_TRUE(status->storeExtra("a"));
    EXPECT_EQ(status->extrasFound, 10);
    EXPECT_EQ(backEnd_->calls, Texts{"storeAchievement Collect10MirelTokens"});
}

TEST_F(GameStatusTest, TokenAchievementsComeAtEveryTenthStoredExtraUpToSixty) {
    const auto status = start();
    status->loadExtras();
    for (int stored = 1; stored <= 70; ++stored) {
        backEnd_->calls.clear();
        ASSERT_TRUE(status->storeExtra("t" + std::to_string(stored - 1)));
        Texts expected;
        // Each tenth store reports the tiers reached so far again, not just the new one: at 30 the
        // calls are for 10, 20 and 30. The other counts report nothing, and neither does 70, as
        // the tiers end at 60.
        if (stored % 10 == 0 && stored <= 60) {
            for (int tokens = 10; tokens <= stored; tokens += 10) {
                expected.push_back("storeAchievement Collect" + std::to_string(tokens) + "MirelTokens");
            }
        }
        EXPECT_EQ(backEnd_->calls, expected) << stored;
    }
    EXPECT_EQ(status->extrasFound, 70);
}

TEST_F(GameStatusTest, TheThirtiethStoreReportsTheFirstThreeTokenAchievementsInOrder) {
    std::map<std::string, orvanta::menu::ExtraStatusData> saved;
    // Twenty-nine saved extras put the next store exactly on 30. The one after it makes 31 and
    // must stay silent, so the reports hang on the exact multiple and not on having passed it.
    for (int i = 0; i < 29; ++i) saved["t" + std::to_string(i)] = {"t" + std::to_string(i), true, false};
    const auto status = start(-1, saved);
    status->loadExtras();
    status->storeExtra("a");
    EXPECT_EQ(backEnd_->calls, (Texts{"storeAchievement Collect10MirelTokens", "storeAchievement Collect20MirelTokens",
                                      "storeAchievement Collect30MirelTokens"}));
    backEnd_->calls.clear();
    status->storeExtra("b");
    EXPECT_TRUE(backEnd_->calls.empty());
}

TEST_F(GameStatusTest, ExtrasAreRebuiltFromTheCloudStringAndWrittenBack) {
    const auto status = start(-1, {{"c", {"c", true, true}}});
    status->loadExtras();
    db_->calls.clear();
    // Entries are parted by a slash, and name and viewed mark by a comma. Besides the good entries
    // for a and b the string holds an unknown "nothing", an empty entry, the unknown "gone" and a
    // "b" without a mark. These are passed over, and b keeps its 0.
    backEnd_->cloudExtras = "a,1/b,0/nothing,1//gone,1/b";
    status->onUpdateFromGameCenter();
    EXPECT_TRUE(status->isExtraStored("a"));
    EXPECT_TRUE(status->isExtraViewed("a"));
    EXPECT_TRUE(status->isExtraStored("b"));
    EXPECT_FALSE(status->isExtraViewed("b"));
    EXPECT_FALSE(status->isExtraStored("nothing"));
    EXPECT_FALSE(status->isExtraStored("gone"));
    EXPECT_EQ(status->extrasFound, 3);  // c, kept from here, counts too
    EXPECT_TRUE(status->hasNewExtras);
    // The extra stored here and missing from the cloud stays and is written back.
    EXPECT_TRUE(status->isExtraViewed("c"));
    // Pairs of name and viewed mark for the merged set, in one call: a and b from the cloud and c
    // from here. The store is replaced as a whole, so an extra left out of this list would be
    // lost.
    EXPECT_EQ(db_->calls, Texts{"replaceExtras a 1 b 0 c 1"});
    EXPECT_EQ(status->extrasString(), "a,1/b,0/c,1");

    // Viewing b leaves nothing new.
    status->setExtraViewed("b");
    EXPECT_FALSE(status->hasNewExtras);

    // An empty cloud string must not wipe local extras. The three remain, b keeps its viewed mark,
    // and the merged set is still written back.
    backEnd_->cloudExtras = "";
    db_->calls.clear();
    status->onUpdateFromGameCenter();
    EXPECT_EQ(status->extrasFound, 3);
    EXPECT_FALSE(status->hasNewExtras);
    EXPECT_EQ(db_->calls, Texts{"replaceExtras a 1 b 1 c 1"});
}

// The extras status.db holds stored, as "name viewed": of several rows of a name, the
// newest counts.
Texts storedExtras(const fs::path& file) {
    // Reads through a connection of its own, so the result is what the file holds and not what a
    // status keeps in memory. If the file cannot be opened, a marker row comes back, which no
    // expected list matches.
    platform::io::SqliteDatabase database;
    if (!database.open(file)) return {"(no database)"};
    auto select = database.prepare(
        "SELECT name, viewed FROM extras AS row WHERE captured=1 AND empId=(SELECT max(empId) FROM extras WHERE "
        "name=row.name) ORDER BY name");
    Texts rows;
    while (select.step()) rows.push_back(select.columnText(0) + " " + select.columnText(1));
    return rows;
}

// A Sync clears every extra and writes the stored ones back. A full disk at any of its
// writes, the first after the clear, one in the middle or the last, leaves the file with
// the extras it held before; the same Sync asked again once the disk has room writes all
// of it.
TEST_F(GameStatusTest, ASyncCutShortAtAnyOfItsWritesLeavesTheExtrasOfBefore) {
    using test_support::FailingSqliteDisk;
    const fs::path database = file(orvanta::menu::GameStatusDB::FILE_NAME);
    const auto open = [&] {
        auto status = std::make_unique<GameStatus>(std::make_unique<orvanta::menu::GameStatusDB>(), *facade_);
        status->loadExtras();
        return status;
    };
    // Three stored here, one of them seen; the cloud adds a fourth and has "a" seen, so
    // every row the Sync writes changes.
    const auto playBefore = [&] {
        // Rebuilds the same starting rows for each round, since a completed Sync has changed them.
        // The status is local to the lambda, so its database is closed before a failing disk is
        // put in place.
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        const auto status = open();
        for (const char* id : {"a", "b", "c"}) status->storeExtra(id);
        status->setExtraViewed("b");
    };
    backEnd_->cloudExtras = "a,1/t0,0";
    ErrorCapture errors;

    // A first pass without failure finds how many writes a Sync takes, so the loop below can hit
    // them one by one without a fixed number in the test.
    playBefore();
    const Texts before = storedExtras(database);
    ASSERT_EQ(before, (Texts{"a 0", "b 1", "c 0"}));
    int writes = 0;
    {
        FailingSqliteDisk disk;
        const auto status = open();
        // Taken after opening and loading, so the writes those may cause are not counted as the
        // Sync's.
        const int start = disk.writes();
        status->onUpdateFromGameCenter();
        writes = disk.writes() - start;
    }
    const Texts whole = storedExtras(database);
    // From "a 0, b 1, c 0" and the cloud's "a,1/t0,0": a becomes viewed, b and c keep their marks,
    // and t0 is added unviewed.
    ASSERT_EQ(whole, (Texts{"a 1", "b 1", "c 0", "t0 0"}));
    ASSERT_GT(writes, 0);
    ASSERT_TRUE(errors.empty()) << errors.messages().front();

    for (int done = 0; done < writes; ++done) {
        SCOPED_TRACE("write " + std::to_string(done + 1) + " of " + std::to_string(writes) + " fails");
        playBefore();
        FailingSqliteDisk disk;
        const auto status = open();
        // Lets the given number of writes pass and fails the next: 0 stops the first write, writes
        // - 1 the last. Armed after open(), so that loading the extras is not what fails.
        disk.fail(FailingSqliteDisk::Call::Write, ENOSPC, done);
        status->onUpdateFromGameCenter();
        disk.heal();
        EXPECT_EQ(status->extrasFound, 4) << "the run goes on with what the Sync made";
        // Checked after heal() and from the file: the cut-short Sync must leave the old rows
        // whole, neither an emptied table nor a mixture. Memory, by contrast, already holds the
        // four merged extras.
        EXPECT_EQ(storedExtras(database), before);
        status->onUpdateFromGameCenter();
        EXPECT_EQ(storedExtras(database), whole);
    }
}

// The extras screen's counter, the new-extras badges and the token achievements read the
// counts, so after a rebuild they must match what the map and the database now hold.
TEST_F(GameStatusTest, TheCountsAfterACloudRebuildAreThoseOfTheStoredExtras) {
    using Rows = std::map<std::string, orvanta::menu::ExtraStatusData>;
    // Rows before the Sync, the cloud string, and what must follow: the number found and the names
    // not yet viewed. An empty list of names means that no badge is expected.
    struct Case {
        const char* name;
        Rows local;
        std::string cloud;
        int found;
        Texts unviewed;
    };
    // In "new here and in the cloud" the local a and the cloud's b and c make 3, with a and b
    // unviewed as c arrives seen. In "seen in the cloud" the cloud's mark for a replaces the local
    // unviewed one, leaving b. A local row that is not stored adds nothing to the count.
    const std::vector<Case> cases = {
        {"the cloud's placeholder only", {{"a", {"a", true, false}}, {"b", {"b", true, true}}}, "nothing,1", 2, {"a"}},
        {"nothing new anywhere", {{"a", {"a", true, true}}}, "nothing,1", 1, {}},
        {"new in the cloud only", {{"a", {"a", true, true}}}, "b,0", 2, {"b"}},
        {"new here and in the cloud", {{"a", {"a", true, false}}}, "b,0/c,1", 3, {"a", "b"}},
        {"seen in the cloud", {{"a", {"a", true, false}}, {"b", {"b", true, false}}}, "a,1", 2, {"b"}},
        {"a row not stored here", {{"a", {"a", false, false}}}, "nothing,1", 0, {}},
        {"nothing at all", {}, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto status = start(-1, c.local);
        status->loadExtras();
        backEnd_->cloudExtras = c.cloud;
        status->onUpdateFromGameCenter();
        EXPECT_EQ(status->extrasFound, c.found);
        EXPECT_EQ(status->hasNewExtras, !c.unviewed.empty());
        // The badge stays until the last unviewed extra has been seen.
        for (std::size_t seen = 0; seen < c.unviewed.size(); ++seen) {
            EXPECT_TRUE(status->hasNewExtras) << "before " << c.unviewed[seen];
            status->setExtraViewed(c.unviewed[seen]);
        }
        EXPECT_FALSE(status->hasNewExtras);
    }
}

TEST_F(GameStatusTest, TokenAchievementsAfterACloudRebuildCountFromTheStoredExtras) {
    std::map<std::string, orvanta::menu::ExtraStatusData> saved;
    // Eight here, t0 to t7. The cloud repeats t0, adds t8 and names an unknown entry, so the count
    // after the rebuild is 9. Storing a makes 10 and earns the achievement; counting t0 twice
    // would have overshot it.
    for (int i = 0; i < 8; ++i) saved["t" + std::to_string(i)] = {"t" + std::to_string(i), true, true};
    const auto status = start(-1, saved);
    status->loadExtras();
    backEnd_->cloudExtras = "t0,1/t8,1/nothing,1";
    status->onUpdateFromGameCenter();
    // The rebuild by itself reports no achievement; that is left to the next store.
    EXPECT_TRUE(backEnd_->calls.empty());
    EXPECT_TRUE(status->storeExtra("a"));
    EXPECT_EQ(status->extrasFound, 10);
    EXPECT_EQ(backEnd_->calls, Texts{"storeAchievement Collect10MirelTokens"});
}

// ---- the cloud level --------------------------------------------------------------------

TEST_F(GameStatusTest, AHigherCloudLevelIsAdoptedAndWritten) {
    writeLevelFile(2);
    const auto status = start();
    WriteWatch watch;
    // Lower and equal cloud levels must be ignored without a write, or an old cloud copy would
    // take progress away.
    for (const int cloud : {0, 1, 2}) {
        backEnd_->cloudLevel = cloud;
        status->restoreFromGameCenter();
    }
    EXPECT_EQ(status->currentShipIdx(), 2);
    EXPECT_EQ(watch.writes, 0);
    EXPECT_TRUE(db_->calls.empty());

    // Raised by hand to show that adopting a cloud level leaves the flag as it stands.
    status->isChangingLevel = true;
    backEnd_->cloudLevel = 4;
    status->restoreFromGameCenter();
    EXPECT_EQ(status->currentShipIdx(), 4);
    EXPECT_EQ(status->lastLevelSelected, 4);
    EXPECT_TRUE(status->isChangingLevel);
    EXPECT_EQ(levelFile(), 4);
    EXPECT_EQ(db_->calls, Texts{"changeLevel 4"});
    EXPECT_EQ(statuses(*status), (std::vector<int>{COMPLETED, COMPLETED, COMPLETED, COMPLETED, CURRENT}));
}

TEST_F(GameStatusTest, ACloudLevelOutsideTheMenuIsClampedAndReported) {
    const auto status = start();
    ErrorCapture errors;
    // Cloud values are clamped, unlike those from the level file and the database, which are
    // dropped when out of range: -4 becomes 0 and changes nothing, while 12 becomes 5 and is
    // adopted as the end of the menu.
    backEnd_->cloudLevel = -4;
    status->restoreFromGameCenter();
    EXPECT_EQ(status->currentShipIdx(), 0);
    backEnd_->cloudLevel = 12;
    status->restoreFromGameCenter();
    EXPECT_EQ(status->currentShipIdx(), MENU_SIZE);
    EXPECT_TRUE(status->hasDoneFirstTime);
    EXPECT_EQ(levelFile(), MENU_SIZE);
    EXPECT_EQ(errors.messages(), (Texts{"Level index -4 from the cloud level outside 0..5, taken as 0",
                                        "Level index 12 from the cloud level outside 0..5, taken as 5"}));
}

TEST_F(GameStatusTest, ACloudLevelPastTheLastEntryMarksTheGameCompleted) {
    struct Case {
        const char* name;
        int local;
        int cloud;
        bool completed;
    };
    // What counts is the cloud level after clamping: 5 marks the game completed even when the
    // local index is already 5 and nothing is adopted. A cloud level of 4 still leaves the last
    // entry to play, and a cloud level of 3 below a local 5 does not set the mark.
    const std::vector<Case> cases = {
        {"adopted", 2, MENU_SIZE, true},          {"already at the end here", MENU_SIZE, MENU_SIZE, true},
        {"clamped to the end", 0, 12, true},      {"short of the last entry", 0, MENU_SIZE - 1, false},
        {"lower than here", MENU_SIZE, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file("completed"));
        writeLevelFile(c.local);
        const auto status = start();
        // Takes up the report that the clamped case makes; this test is about the mark and does
        // not compare messages.
        ErrorCapture clamped;
        backEnd_->cloudLevel = c.cloud;
        status->restoreFromGameCenter();
        EXPECT_EQ(status->hasCompletedGame, c.completed);
        EXPECT_EQ(readText(file("completed")), c.completed ? std::optional<std::string>("1") : std::nullopt);
        // A second start reads the mark from disk, showing that it was saved and not just set in
        // memory.
        EXPECT_EQ(start()->hasCompletedGame, c.completed);
    }
}

// ---- the instance ---------------------------------------------------------------------------

TEST_F(GameStatusTest, AnEntryOutsideTheMenuIsNotCompleted) {
    writeLevelFile(2);
    const auto status = start();
    // An unknown name gets a record bearing that name and the status not completed, so callers
    // need not check for a missing result.
    const LevelStatusData outside = status->getLevelStatus("nowhere");
    EXPECT_EQ(outside.name, "nowhere");
    EXPECT_EQ(outside.status, NOT_COMPLETED);
    const LevelStatusData lab = status->getLevelStatus("lab");
    EXPECT_EQ(lab.status, CURRENT);
    EXPECT_EQ(lab.idx, 0);  // a new record, not the stored one
}

TEST_F(GameStatusTest, WithoutTheTokenItIsReportedAndStillWorks) {
    ErrorCapture errors;
    // Built without a token, and so without a store or facade from the test. The misuse is
    // reported instead of ending the program, and the object still answers from index 0, where
    // intro is the entry to play.
    GameStatus status(nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.messages().front(), "this is a singleton");
    EXPECT_EQ(status.getLevelStatus("intro").status, CURRENT);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
