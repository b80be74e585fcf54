#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "orvanta/menu/GameStatusDB.h"
#include "orvanta/menu/SaveFiles.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteStatement.h"
#include "support/FailingSqliteDisk.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedDisk.h"
#include "support/SyncsOfThisThread.h"
#include "support/TemporaryFolderAt.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::menu::GameStatusDB;
using orvanta::menu::SaveFiles;
using platform::core::ErrorCapture;
using platform::io::AppFolders;
using platform::io::SqliteDatabase;
using platform::io::SqliteStatement;

namespace fs = std::filesystem;

using ExtraRow = std::tuple<std::string, std::int64_t, std::int64_t>;
using LevelRow = std::pair<std::string, std::int64_t>;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A second connection to the file, to look at the rows as they are on the disk and to
// prepare files in the states the tests need.
class Inspector {
public:
    explicit Inspector(const fs::path& file) {
        if (!db_.open(file)) ADD_FAILURE() << "cannot open " << file << ": " << db_.error().message;
    }

    void exec(const std::string& sql) { EXPECT_TRUE(db_.exec(sql)) << sql << ": " << db_.error().message; }

    std::vector<ExtraRow> extras() {
        std::vector<ExtraRow> rows;
        SqliteStatement select = db_.prepare("SELECT name, viewed, captured FROM extras ORDER BY empId");
        while (select.step()) rows.emplace_back(select.columnText(0), select.columnInt(1), select.columnInt(2));
        EXPECT_FALSE(select.failed()) << select.error().message;
        return rows;
    }

    std::vector<LevelRow> levels() {
        std::vector<LevelRow> rows;
        SqliteStatement select = db_.prepare("SELECT name, position FROM level ORDER BY empId");
        while (select.step()) rows.emplace_back(select.columnText(0), select.columnInt(1));
        EXPECT_FALSE(select.failed()) << select.error().message;
        return rows;
    }

    std::string text(const std::string& sql) {
        SqliteStatement select = db_.prepare(sql);
        select.step();
        std::string value = select.columnText(0);
        EXPECT_FALSE(select.failed()) << sql << ": " << select.error().message;
        return value;
    }

    // Counts every row the extras and level tables are written, whether or not the
    // values change: a statement that should not have run shows up here.
    void countWrites() {
        exec(
            "CREATE TABLE writes (what TEXT);"
            "CREATE TRIGGER extras_inserted AFTER INSERT ON extras BEGIN INSERT INTO writes VALUES ('insert'); END;"
            "CREATE TRIGGER extras_updated AFTER UPDATE ON extras BEGIN INSERT INTO writes VALUES ('update'); END;"
            "CREATE TRIGGER level_updated AFTER UPDATE ON level BEGIN INSERT INTO writes VALUES ('level'); END;");
    }
    int writes() { return std::stoi(text("SELECT count(*) FROM writes")); }

private:
    SqliteDatabase db_;
};

class GameStatusDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage_ = test_support::scratchFolder("GameStatusDBTest") /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        AppFolders::setStorageFolder(storage_);
    }
    void TearDown() override { AppFolders::setStorageFolder({}); }

    fs::path file() const { return storage_ / "status.db"; }
    fs::path log() const { return storage_ / "status.db-wal"; }

    fs::path logIndex() const { return storage_ / "status.db-shm"; }

    // Leaves the database as a run killed after its last commit leaves it: what `closed`
    // wrote in the file, what `killed` wrote in its log only, and the log's index beside
    // the log when `withIndex`.
    void killedAfterACommit(const std::function<void(GameStatusDB&)>& closed,
                            const std::function<void(GameStatusDB&)>& killed, bool withIndex = false) {
        {
            GameStatusDB db;
            closed(db);
        }
        const std::string closedFile = contents(file());
        std::string logged;
        std::string index;
        {
            GameStatusDB db;
            killed(db);
            logged = contents(log());
            index = contents(logIndex());
        }
        write(file(), closedFile);
        write(log(), logged);
        if (withIndex) write(logIndex(), index);
    }
    // The same with the level `inFile` in the file, `inLog` in its log only.
    void killedAfterACommit(int inFile, int inLog) {
        killedAfterACommit([inFile](GameStatusDB& db) { db.changeLevel(inFile); },
                           [inLog](GameStatusDB& db) { db.changeLevel(inLog); });
    }

    // Extras held after a fresh load, as name -> (viewed, stored).
    static std::vector<std::tuple<std::string, bool, bool>> held(const GameStatusDB& db) {
        std::vector<std::tuple<std::string, bool, bool>> records;
        for (const auto& [name, record] : db.extras()) {
            EXPECT_EQ(record.id, name);
            records.emplace_back(name, record.isViewed, record.isStored);
        }
        return records;
    }

    fs::path storage_;
    ErrorCapture errors_;
};

TEST_F(GameStatusDBTest, FirstStartCreatesBothTablesAndTheLevelRow) {
    {
        GameStatusDB db;
        EXPECT_EQ(db.level(), 0);
        db.loadExtras();
        EXPECT_TRUE(db.extras().empty());
        EXPECT_EQ(db.extrasLength(), 0);
    }
    ASSERT_TRUE(fs::exists(file()));
    Inspector inspector(file());
    EXPECT_EQ(inspector.levels(), (std::vector<LevelRow>{{"Orvanta", 0}}));
    EXPECT_TRUE(inspector.extras().empty());
    EXPECT_EQ(inspector.text("SELECT sql FROM sqlite_master WHERE name = 'extras'"),
              "CREATE TABLE extras (    empId INTEGER PRIMARY KEY AUTOINCREMENT,     name TEXT,     viewed INTEGER,  "
              "   captured INTEGER)");
    EXPECT_EQ(inspector.text("PRAGMA page_size"), "1024");
    EXPECT_EQ(inspector.text("PRAGMA auto_vacuum"), "0");

    // Opening again finds the row there and adds none.
    GameStatusDB again;
    EXPECT_EQ(again.level(), 0);
    EXPECT_EQ(inspector.levels().size(), 1u);
    EXPECT_TRUE(errors_.empty()) << errors_.messages().front();
}

TEST_F(GameStatusDBTest, TheLevelRowKeepsTheLevelAcrossRuns) {
    {
        GameStatusDB db;
        db.changeLevel(7);
        EXPECT_EQ(db.level(), 7);
        db.changeLevel(3);
    }
    GameStatusDB db;
    EXPECT_EQ(db.level(), 3);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GameStatusDBTest, TheLevelIsTheFirstOrvantaRow) {
    struct Case {
        const char* rows;  // what the level table holds when level() reads it
        int level;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"", -1, true},
        {"('Other', 4)", -1, false},
        {"('Other', 4), ('Orvanta', 6), ('Orvanta', 9)", 6, false},
        {"('Orvanta', -2147483648)", -2147483647 - 1, false},
        // A position that is no int is damaged, not some level.
        {"('Orvanta', 99999999999)", -1, true},
        {"('Orvanta', -2147483649)", -1, true},
        {"('Orvanta', 'abc'), ('Orvanta', 3)", -1, true},
        {"('Orvanta', 2.5)", -1, true},
        {"('Orvanta', NULL)", -1, true},
    };
    for (const Case& c : cases) {
        fs::remove(file());
        GameStatusDB db;
        Inspector inspector(file());
        inspector.exec("DELETE FROM level");
        if (*c.rows != '\0') inspector.exec(std::string("INSERT INTO level (name, position) VALUES ") + c.rows);
        errors_.clear();
        EXPECT_EQ(db.level(), c.level) << c.rows;
        if (c.reported) {
            ASSERT_EQ(errors_.messages().size(), 1u) << c.rows;
            EXPECT_EQ(errors_.messages().front().rfind("Error SELECT db ", 0), 0u) << errors_.messages().front();
        } else {
            EXPECT_TRUE(errors_.empty()) << c.rows;
        }
    }
}

TEST_F(GameStatusDBTest, NewExtrasWaitForTheBatchAndAreInsertedOnce) {
    GameStatusDB db;
    db.loadExtras();
    Inspector inspector(file());
    inspector.countWrites();
    db.modifyExtra("x", 0, 1);
    db.modifyExtra("y", 1, 1);
    EXPECT_TRUE(inspector.extras().empty()) << "nothing written before updateExtrasTable";

    db.updateExtrasTable();
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"x", 0, 1}, {"y", 1, 1}}));
    db.updateExtrasTable();
    EXPECT_EQ(inspector.writes(), 2);

    // Not held until the next load: the same name again is a second row.
    db.modifyExtra("x", 1, 1);
    db.updateExtrasTable();
    EXPECT_EQ(inspector.extras().size(), 3u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GameStatusDBTest, IdenticalEntriesOfOneBatchGiveOneRowAtTheirLatestPlace) {
    GameStatusDB db;
    db.loadExtras();
    db.modifyExtra("x", 0, 1);
    db.modifyExtra("y", 0, 1);
    db.modifyExtra("x", 1, 1);
    db.modifyExtra("x", 0, 1);
    db.modifyExtra("y", 0, 1);
    db.updateExtrasTable();
    Inspector inspector(file());
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"x", 1, 1}, {"x", 0, 1}, {"y", 0, 1}}));

    // The order of the calls decides the newest row of x.
    db.loadExtras();
    EXPECT_EQ(held(db), (std::vector<std::tuple<std::string, bool, bool>>{{"x", false, true}, {"y", false, true}}));
    EXPECT_EQ(db.extrasLength(), 3);
}

TEST_F(GameStatusDBTest, AHeldExtraIsWrittenOnlyWhenAMarkChanges) {
    GameStatusDB db;
    db.loadExtras();
    db.modifyExtra("x", 0, 1);
    db.modifyExtra("y", 0, 1);
    db.updateExtrasTable();
    db.loadExtras();
    Inspector inspector(file());
    inspector.countWrites();

    db.modifyExtra("x", 0, 1);
    EXPECT_EQ(inspector.writes(), 0);
    db.modifyExtra("x", 1, 1);
    EXPECT_EQ(inspector.writes(), 1);
    EXPECT_TRUE(db.extras().at("x").isViewed);
    db.modifyExtra("x", 1, 1);
    db.updateExtrasTable();
    EXPECT_EQ(inspector.writes(), 1);
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"x", 1, 1}, {"y", 0, 1}}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GameStatusDBTest, ClearedExtrasAreWrittenBackByTheNextModify) {
    GameStatusDB db;
    db.loadExtras();
    db.modifyExtra("x", 1, 1);
    db.modifyExtra("y", 0, 1);
    db.updateExtrasTable();
    db.loadExtras();

    db.clearExtras();
    Inspector inspector(file());
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"x", 0, 0}, {"y", 0, 0}}));
    EXPECT_EQ(held(db), (std::vector<std::tuple<std::string, bool, bool>>{{"x", false, false}, {"y", false, false}}));

    db.modifyExtra("y", 0, 1);
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"x", 0, 0}, {"y", 0, 1}}));
    EXPECT_TRUE(errors_.empty());
}

// A Sync stands for the store still pending and clears the extras it does not list: a
// later store or view of one of those is written again, and the pending one is not
// written a second time.
TEST_F(GameStatusDBTest, AStoreAndAViewAfterASyncReachTheFileOnceEach) {
    {
        GameStatusDB db;
        db.loadExtras();
        db.modifyExtra("stored", 0, 1);
        db.modifyExtra("viewed", 1, 1);
        db.updateExtrasTable();
        db.loadExtras();
        db.modifyExtra("pending", 0, 1);
        db.replaceExtras({{"pending", true, false}});

        db.modifyExtra("stored", 0, 1);
        db.updateExtrasTable();
        db.modifyExtra("viewed", 1, 1);
        db.updateExtrasTable();
    }
    Inspector inspector(file());
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"stored", 0, 1}, {"viewed", 1, 1}, {"pending", 0, 1}}));
    EXPECT_TRUE(errors_.empty()) << errors_.messages().front();
}

TEST_F(GameStatusDBTest, TheNewestRowOfANameWins) {
    { GameStatusDB created; }
    Inspector inspector(file());
    inspector.exec(
        "INSERT INTO extras (empId, name, viewed, captured) VALUES (5, 'x', 1, 1), (2, 'x', 0, 1),"
        " (3, 'y', 1, 1), (9, 'y', 0, 0)");
    GameStatusDB db;
    db.loadExtras();
    EXPECT_EQ(held(db), (std::vector<std::tuple<std::string, bool, bool>>{{"x", true, true}, {"y", false, false}}));
    EXPECT_EQ(db.extrasLength(), 4) << "rows, not names";
}

TEST_F(GameStatusDBTest, IdsWithQuotesAreStoredAndReadBackUnchanged) {
    const std::vector<std::string> ids = {"it's", "'); DROP TABLE extras; --", "\"double\"", ""};
    {
        GameStatusDB db;
        db.loadExtras();
        for (const std::string& id : ids) db.modifyExtra(id, 0, 1);
        db.updateExtrasTable();
        db.loadExtras();
        // The update path binds its name too.
        db.modifyExtra("it's", 1, 1);
    }
    GameStatusDB db;
    db.loadExtras();
    ASSERT_EQ(db.extras().size(), ids.size());
    for (const std::string& id : ids) {
        ASSERT_TRUE(db.extras().contains(id)) << id;
        EXPECT_TRUE(db.extras().at(id).isStored) << id;
        EXPECT_EQ(db.extras().at(id).isViewed, id == "it's") << id;
    }
    EXPECT_TRUE(errors_.empty()) << errors_.messages().front();
}

TEST_F(GameStatusDBTest, AFileWithoutItsTablesIsRepairedOnOpen) {
    struct Case {
        const char* name;
        const char* schema;  // what the file holds before the open; nullptr: an empty file
    };
    const std::vector<Case> cases = {
        {"empty file", nullptr},
        {"no extras table",
         "CREATE TABLE level (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, position INTEGER);"
         "INSERT INTO level (name, position) VALUES ('Orvanta', 4);"},
        {"no level table",
         "CREATE TABLE extras (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, viewed INTEGER, captured INTEGER);"
         "INSERT INTO extras (name, viewed, captured) VALUES ('kept', 1, 1);"},
        {"a foreign database", "CREATE TABLE other (a); INSERT INTO other VALUES (1);"},
    };
    for (const Case& c : cases) {
        fs::remove(file());
        if (c.schema == nullptr) {
            write(file(), "");
        } else {
            Inspector(file()).exec(c.schema);
        }
        errors_.clear();
        GameStatusDB db;
        EXPECT_TRUE(errors_.empty()) << c.name << ": " << errors_.messages().front();
        const int expectedLevel = std::string(c.name) == "no extras table" ? 4 : 0;
        EXPECT_EQ(db.level(), expectedLevel) << c.name;
        db.changeLevel(expectedLevel + 1);
        db.loadExtras();
        db.modifyExtra("new", 0, 1);
        db.updateExtrasTable();
        EXPECT_TRUE(errors_.empty()) << c.name << ": " << errors_.messages().front();

        Inspector inspector(file());
        EXPECT_EQ(inspector.levels(), (std::vector<LevelRow>{{"Orvanta", expectedLevel + 1}})) << c.name;
        const std::vector<ExtraRow> newOnly = {{"new", 0, 1}};
        const std::vector<ExtraRow> keptAndNew = {{"kept", 1, 1}, {"new", 0, 1}};
        EXPECT_EQ(inspector.extras(), std::string(c.name) == "no level table" ? keptAndNew : newOnly) << c.name;
        if (std::string(c.name) == "a foreign database") {
            EXPECT_EQ(inspector.text("SELECT a FROM other"), "1");
        }
        EXPECT_EQ(inspector.text("PRAGMA integrity_check"), "ok");
    }
}

TEST_F(GameStatusDBTest, ATableWithoutTheGamesColumnsIsMovedAsideKeepingTheRowsTheGameCanRead) {
    const std::string gameLevel =
        "CREATE TABLE level (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, position INTEGER);"
        "INSERT INTO level (name, position) VALUES ('Other', 1), ('Orvanta', 4);";
    const std::string gameExtras =
        "CREATE TABLE extras (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, viewed INTEGER, captured INTEGER);"
        "INSERT INTO extras (name, viewed, captured) VALUES ('kept', 1, 1), ('second', 0, 1);";
    struct Case {
        const char* name;
        std::string schema;
        bool movedAside;
        std::vector<LevelRow> levels;  // before this run's changeLevel
        std::vector<ExtraRow> extras;  // before this run's new extra
    };
    const std::vector<LevelRow> gameLevels = {{"Other", 1}, {"Orvanta", 4}};
    const std::vector<ExtraRow> gameExtraRows = {{"kept", 1, 1}, {"second", 0, 1}};
    const std::vector<Case> cases = {
        {"level table of other columns",
         "CREATE TABLE level (empId INTEGER PRIMARY KEY, stage TEXT, position INTEGER);"
         "INSERT INTO level (stage, position) VALUES ('Orvanta', 4);" +
             gameExtras,
         true,
         {{"Orvanta", 0}},
         gameExtraRows},
        {"extras table of other columns",
         gameLevel + "CREATE TABLE extras (empId INTEGER PRIMARY KEY, name TEXT, seen INTEGER, got INTEGER);"
                     "INSERT INTO extras (name, seen, got) VALUES ('lost', 1, 1);",
         true,
         gameLevels,
         {}},
        {"level table without empId",
         "CREATE TABLE level (name TEXT, position INTEGER);"
         "INSERT INTO level VALUES ('Orvanta', 3);",
         true,
         {{"Orvanta", 3}},
         {}},
        // A later release may add columns: the game's statements still run on them.
        {"further columns",
         gameLevel + gameExtras +
             "ALTER TABLE level ADD COLUMN note TEXT;"
             "ALTER TABLE extras ADD COLUMN stamp INTEGER DEFAULT 0;",
         false, gameLevels, gameExtraRows},
    };
    for (const Case& c : cases) {
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        Inspector(file()).exec(c.schema);
        const std::string before = contents(file());
        errors_.clear();
        {
            GameStatusDB db;
            if (c.movedAside) {
                ASSERT_EQ(errors_.messages().size(), 1u) << c.name;
                const std::string& report = errors_.messages().front();
                EXPECT_EQ(report.rfind("Error create db 1 ", 0), 0u) << c.name << ": " << report;
                EXPECT_NE(report.find("(moved aside to status.db.unreadable)"), std::string::npos) << report;
                EXPECT_EQ(contents(storage_ / "status.db.unreadable"), before) << c.name;
            } else {
                EXPECT_TRUE(errors_.empty()) << c.name << ": " << errors_.messages().front();
                EXPECT_FALSE(fs::exists(storage_ / "status.db.unreadable")) << c.name;
            }
            {
                Inspector inspector(file());
                EXPECT_EQ(inspector.levels(), c.levels) << c.name;
                EXPECT_EQ(inspector.extras(), c.extras) << c.name;
            }
            errors_.clear();
            const int level = db.level();
            db.changeLevel(level + 1);
            db.loadExtras();
            db.modifyExtra("harbour", 0, 1);
            db.updateExtrasTable();
            EXPECT_TRUE(errors_.empty()) << c.name << ": " << errors_.messages().front();
        }
        // The next start finds the game's tables and the progress of the last run.
        GameStatusDB again;
        again.loadExtras();
        EXPECT_TRUE(again.extras().contains("harbour")) << c.name;
        const auto row =
            std::find_if(c.levels.begin(), c.levels.end(), [](const LevelRow& r) { return r.first == "Orvanta"; });
        ASSERT_NE(row, c.levels.end());
        EXPECT_EQ(again.level(), row->second + 1) << c.name;
        EXPECT_TRUE(errors_.empty()) << c.name << ": " << errors_.messages().front();
        EXPECT_EQ(Inspector(file()).text("PRAGMA integrity_check"), "ok");
    }
}

TEST_F(GameStatusDBTest, AFileThatIsNoDatabaseIsMovedAsideForAFreshOne) {
    const std::vector<std::string> garbage = {std::string(3000, 'g'), "y"};
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        write(file(), garbage[i]);
        errors_.clear();
        GameStatusDB db;
        ASSERT_EQ(errors_.messages().size(), 1u);
        const std::string moved = i == 0 ? "status.db.unreadable" : "status.db.unreadable-2";
        EXPECT_EQ(errors_.messages().front().rfind("Error create db 26 ", 0), 0u) << errors_.messages().front();
        EXPECT_NE(errors_.messages().front().find(moved), std::string::npos) << errors_.messages().front();
        // Kept, not deleted, and an earlier one is not overwritten.
        EXPECT_EQ(contents(storage_ / moved), garbage[i]);
        EXPECT_EQ(contents(storage_ / "status.db.unreadable"), garbage[0]);

        EXPECT_EQ(db.level(), 0);
        db.changeLevel(2);
        EXPECT_EQ(db.level(), 2);
        EXPECT_EQ(errors_.messages().size(), 1u);
    }
}

// The file's log of recent commits lies beside it: when the file goes aside, the log goes
// with it, so that the copy kept is whole and no stray log lies beside the fresh file.
TEST_F(GameStatusDBTest, AFileMovedAsideTakesItsLogAlong) {
    const fs::path log = storage_ / "status.db-wal";
    std::string logged;
    {
        GameStatusDB writer;
        writer.changeLevel(7);
        ASSERT_TRUE(fs::exists(log)) << "commits go to a log";
        logged = contents(log);
    }
    write(file(), std::string(3000, 'g'));
    write(log, logged);
    errors_.clear();

    GameStatusDB db;
    ASSERT_EQ(errors_.messages().size(), 1u);
    EXPECT_NE(errors_.messages().front().find("status.db.unreadable"), std::string::npos) << errors_.messages().front();
    EXPECT_EQ(db.level(), 0);
    EXPECT_EQ(contents(storage_ / "status.db.unreadable-wal"), logged);
    EXPECT_NE(contents(log), logged);
    EXPECT_EQ(errors_.messages().size(), 1u);
}

TEST_F(GameStatusDBTest, WithoutAStorageFolderEveryOperationReportsAndGoesOn) {
    AppFolders::setStorageFolder({});
    GameStatusDB db;
    db.changeLevel(3);
    const int level = db.level();
    db.clearExtras();
    db.loadExtras();
    db.modifyExtra("x", 0, 1);
    db.updateExtrasTable();
    EXPECT_EQ(level, -1);
    EXPECT_TRUE(db.extras().empty());
    // The open's failure, then each operation's: a change in the open's words, a read as a read.
    const std::vector<std::string> prefixes = {"Error create db ", "Error create db ", "Error SELECT db ",
                                               "Error create db ", "Error SELECT db ", "Error create db "};
    ASSERT_EQ(errors_.messages().size(), prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        EXPECT_EQ(errors_.messages()[i], prefixes[i] + "14 unable to open database file");
    }
    EXPECT_TRUE(fs::is_empty(storage_));
}

TEST_F(GameStatusDBTest, AFailedWriteIsReportedAndTriedAgain) {
    GameStatusDB db;
    db.loadExtras();
    db.modifyExtra("held", 0, 1);
    db.updateExtrasTable();
    db.loadExtras();
    Inspector inspector(file());
    inspector.exec(
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON extras WHEN NEW.name = 'bad'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON extras BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    db.modifyExtra("good", 0, 1);
    db.modifyExtra("bad", 0, 1);
    db.updateExtrasTable();
    db.modifyExtra("held", 1, 1);
    // The player hears of the first; the second is a detail of the same run.
    const std::string lost = "progress cannot be kept: " + file().string() + " (refused)";
    EXPECT_EQ(errors_.messages(),
              (std::vector<std::string>{"Error create db 19 refused", lost, "Error create db 19 refused", lost}));
    EXPECT_EQ(errors_.notices(), std::vector<std::string>{lost});
    // None of the batch, and the held record still has the row's marks.
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"held", 0, 1}}));
    EXPECT_FALSE(db.extras().at("held").isViewed);

    inspector.exec("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
    db.updateExtrasTable();
    db.modifyExtra("held", 1, 1);
    EXPECT_EQ(inspector.extras(), (std::vector<ExtraRow>{{"held", 1, 1}, {"good", 0, 1}, {"bad", 0, 1}}));
    EXPECT_EQ(errors_.messages().size(), 4u);
}

TEST_F(GameStatusDBTest, ARunLeavesASoundFile) {
    {
        GameStatusDB db;
        db.loadExtras();
        for (int level = 1; level <= 40; ++level) {
            db.changeLevel(level);
            db.modifyExtra("extra" + std::to_string(level % 15), level % 2, 1);
            if (level % 3 == 0) db.updateExtrasTable();
            if (level % 10 == 0) {
                db.loadExtras();
                db.clearExtras();
            }
        }
        db.updateExtrasTable();
    }
    Inspector inspector(file());
    EXPECT_EQ(inspector.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(inspector.levels(), (std::vector<LevelRow>{{"Orvanta", 40}}));
    EXPECT_TRUE(errors_.empty());
}

// A process killed at any moment of its writes leaves a file that opens cleanly, with
// every write that had returned before the kill.
TEST_F(GameStatusDBTest, AKilledWriterLeavesEveryFinishedWrite) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 10000);
    int level = 0;
    for (int round = 0; round < 30; ++round) {
        int announced[2];
        ASSERT_EQ(::pipe(announced), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(announced[0]);
            GameStatusDB db;
            db.loadExtras();
            // Each value is announced before its write starts, so the parent knows that
            // every value but the last announced one was written whole.
            for (int value = level + 1; value < level + 1000000; ++value) {
                if (::write(announced[1], &value, sizeof value) != sizeof value) ::_exit(1);
                db.changeLevel(value);
                db.modifyExtra("extra" + std::to_string(value), 0, 1);
                db.updateExtrasTable();
            }
            ::_exit(0);
        }
        ::close(announced[1]);
        std::vector<int> values;
        int value = 0;
        // Every other round the kill falls among the writes however slow the disk or busy
        // the machine: after the second announcement, so at least one write has finished;
        // the other rounds may stop the writer while it opens.
        if (round % 2 == 1) {
            for (int announcement = 0; announcement < 2; ++announcement) {
                pollfd ready{announced[0], POLLIN, 0};
                if (::poll(&ready, 1, 5000) == 1 && ::read(announced[0], &value, sizeof value) == sizeof value) {
                    values.push_back(value);
                }
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (::read(announced[0], &value, sizeof value) == sizeof value) values.push_back(value);
        ::close(announced[0]);

        GameStatusDB db;
        const int read = db.level();
        if (values.empty()) {
            EXPECT_EQ(read, level) << "round " << round;
        } else {
            EXPECT_TRUE(read == values.back() || read == values.back() - 1)
                << "round " << round << ": level " << read << ", last announced " << values.back();
        }
        db.loadExtras();
        for (std::size_t i = 0; i + 1 < values.size(); ++i) {
            const std::string id = "extra" + std::to_string(values[i]);
            EXPECT_TRUE(db.extras().contains(id) && db.extras().at(id).isStored) << "round " << round << ": " << id;
        }
        EXPECT_EQ(Inspector(file()).text("PRAGMA integrity_check"), "ok") << "round " << round;
        EXPECT_TRUE(errors_.empty()) << "round " << round << ": " << errors_.messages().front();
        if (::testing::Test::HasFailure()) return;
        level = read;
    }
    EXPECT_GT(level, 0) << "the writer never got to write: the rounds tested nothing";
}

// A storage folder deep enough that the database's path is longer than the engine takes
// keeps the progress as any other, with nothing to tell.
TEST_F(GameStatusDBTest, ADeepStorageFolderKeepsTheProgress) {
    fs::path deep = storage_;
    while (deep.native().size() < 600) deep /= std::string(100, 'd');
    fs::create_directories(deep);
    AppFolders::setStorageFolder(deep);
    ErrorCapture errors;
    {
        GameStatusDB database;
        database.changeLevel(4);
    }
    GameStatusDB again;
    EXPECT_EQ(again.level(), 4);
    EXPECT_TRUE(errors.empty()) << errors.messages()[0];
    again.close();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(deep)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{GameStatusDB::FILE_NAME});
}

// Whatever stands in the place of the file, its log or its log's index and is no file
// the game may write (a folder, a link anywhere, a link round to itself, another
// program's file under a second name) is moved aside as it is, and the game goes on with
// a fresh one; a link's target, or the file that shares a name, keeps its bytes and mode.
TEST_F(GameStatusDBTest, WhatIsNoFileInPlaceOfTheDatabaseOrItsLogIsSetAsideForAFreshOne) {
    const fs::path outside = storage_.parent_path() / (storage_.filename().string() + "-outside");
    fs::remove_all(outside);
    fs::create_directories(outside);
    // Another program's database, and a file that is no database at all, readable by all.
    Inspector(outside / "other.db").exec("CREATE TABLE other (a); INSERT INTO other VALUES (1);");
    const std::string otherDatabase = contents(outside / "other.db");
    write(outside / "passwd", "root:x:0:0");
    constexpr fs::perms OUTSIDE_MODE =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    for (const char* name : {"other.db", "passwd"}) fs::permissions(outside / name, OUTSIDE_MODE);
    const char* const link = "a symbolic link, not followed";
    const char* const named = "a file with other names (hard links), not written through";
    struct Case {
        const char* place;  // "", "-wal" or "-shm" after "status.db"
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"", "a folder, not a file", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"", link, [&](const fs::path& p) { fs::create_symlink(outside / "other.db", p); }},
        {"", link, [&](const fs::path& p) { fs::create_symlink(outside / "passwd", p); }},
        {"", link, [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
        {"", named, [&](const fs::path& p) { fs::create_hard_link(outside / "other.db", p); }},
        {"-wal", "a folder, not a file", [](const fs::path& p) { fs::create_directories(p); }},
        {"-wal", link, [&](const fs::path& p) { fs::create_symlink(outside / "passwd", p); }},
        {"-wal", link, [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
        {"-wal", named, [&](const fs::path& p) { fs::create_hard_link(outside / "passwd", p); }},
        {"-shm", link, [&](const fs::path& p) { fs::create_symlink(outside / "passwd", p); }},
        {"-shm", named, [&](const fs::path& p) { fs::create_hard_link(outside / "passwd", p); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string label = "case " + std::to_string(i) + ": status.db" + c.place + " " + c.what;
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        // A player's progress, closed cleanly: only the file is there.
        {
            GameStatusDB earlier;
            earlier.changeLevel(3);
        }
        const fs::path place = file().string() + c.place;
        fs::remove(place);
        c.make(place);
        const auto before = fs::symlink_status(place).type();
        errors_.clear();

        SaveFiles::clearPlaces();
        GameStatusDB db;
        ASSERT_EQ(errors_.messages().size(), 1u) << label;
        const fs::path aside = place.string() + ".unreadable";
        EXPECT_EQ(errors_.messages().front(),
                  place.string() + " is " + c.what + ": set aside as " + aside.filename().string())
            << label;
        EXPECT_EQ(fs::symlink_status(aside).type(), before) << label;
        // The progress stays when only the log's place was taken.
        EXPECT_EQ(db.level(), std::string(c.place).empty() ? 0 : 3) << label;
        db.changeLevel(5);
        db.loadExtras();
        db.modifyExtra("kept", 0, 1);
        db.updateExtrasTable();
        db.loadExtras();
        EXPECT_EQ(db.level(), 5) << label;
        EXPECT_TRUE(db.extras().contains("kept")) << label;
        EXPECT_EQ(errors_.messages().size(), 1u) << label << ": " << errors_.messages().back();

        EXPECT_EQ(contents(outside / "other.db"), otherDatabase) << label;
        EXPECT_EQ(contents(outside / "passwd"), "root:x:0:0") << label;
        for (const char* name : {"other.db", "passwd"}) {
            EXPECT_EQ(fs::status(outside / name).permissions(), OUTSIDE_MODE) << label << ": " << name;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2) << label;
    }
}

// A returning player's database with a second name (a backup made with hard links), its
// last commit still in its log after a kill: the sweep at the start sets the file aside
// and the log goes along, so that the copy kept holds the latest progress and the fresh
// file starts without another file's log.
TEST_F(GameStatusDBTest, ADatabaseSetAsideAtTheStartTakesItsLogAlong) {
    killedAfterACommit(3, 7);
    const std::string logged = contents(log());
    fs::create_hard_link(file(), storage_ / "backup.db");

    SaveFiles::clearPlaces();
    const fs::path aside = storage_ / "status.db.unreadable";
    EXPECT_TRUE(contents(aside.string() + "-wal") == logged) << "the log did not go along";
    EXPECT_FALSE(fs::exists(log()));
    EXPECT_EQ(Inspector(aside).levels(), (std::vector<LevelRow>{{"Orvanta", 7}}));
    EXPECT_EQ(GameStatusDB().level(), 0);
}

// The player hears once, in one line, when progress cannot be kept in the file, with its
// path and the cause; later starts in the run only report it.
TEST_F(GameStatusDBTest, ADatabaseThatStillCannotBeUsedIsToldOnceWithItsPathAndCause) {
    fs::create_directories(file() / "inside");
    {
        const test_support::ReadOnlyFolder readOnly(storage_);
        SaveFiles::clearPlaces();
        GameStatusDB first;
        EXPECT_EQ(first.level(), -1);
        GameStatusDB second;
    }
    EXPECT_EQ(errors_.notices(), std::vector<std::string>{
                                     "progress cannot be kept: " + file().string() +
                                     " cannot be used (unable to open database file: " + std::strerror(EISDIR) + ")"});
    EXPECT_TRUE(errors_.contains("could not be set aside")) << errors_.messages().front();
    EXPECT_TRUE(fs::is_directory(file() / "inside"));
}

// A returning player's progress, as the last run left it, read where nothing can be
// written: a storage folder the game may not write in, or a disk too full for the log's
// index. The menu's place and the extras with their viewed marks (what the extras screen
// counts and the new-extras badge shows) are those a writable copy of the same files
// shows, whether that run closed cleanly (its file kept in a write-ahead log or, as an
// earlier release kept it, in a rollback journal) or was killed, its last commits in the
// log with or without the log's index beside it. Only a change is refused, and the player
// hears that nothing new is kept; the file and its log stay as they were, nothing of them
// is left in the temporary folder, and once the folder or disk takes writes again the
// progress is all there. (A log and its index in a folder the game may not write in are
// files it may write all the same: there it keeps the change.)
TEST_F(GameStatusDBTest, AReturningPlayersProgressIsReadWhereNothingCanBeWritten) {
    using test_support::FailingSqliteDisk;
    enum class Left { RollbackJournal, ClosedCleanly, LogAndIndex, LogWithoutIndex };
    const std::vector<std::pair<Left, std::string>> states = {{Left::RollbackJournal, "a rollback journal"},
                                                              {Left::ClosedCleanly, "closed cleanly"},
                                                              {Left::LogAndIndex, "log and index"},
                                                              {Left::LogWithoutIndex, "log without index"}};
    using Held = std::vector<std::tuple<std::string, bool, bool>>;
    const auto firstRun = [](GameStatusDB& db) {
        db.changeLevel(3);
        db.loadExtras();
        db.modifyExtra("shell", 1, 1);
        db.updateExtrasTable();
    };
    // The last run found a coin and has not shown it yet: the badge's extra.
    const auto lastRun = [](GameStatusDB& db) {
        db.changeLevel(7);
        db.loadExtras();
        db.modifyExtra("coin", 0, 1);
        db.updateExtrasTable();
    };
    const auto leave = [&](Left left) {
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        if (left == Left::LogAndIndex || left == Left::LogWithoutIndex) {
            killedAfterACommit(firstRun, lastRun, left == Left::LogAndIndex);
            return;
        }
        {
            GameStatusDB db;
            firstRun(db);
            lastRun(db);
        }
        if (left == Left::RollbackJournal) Inspector(file()).exec("PRAGMA journal_mode=DELETE");
    };
    const auto names = [this] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(storage_)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const test_support::TemporaryFolderAt temporary(storage_.parent_path() / (storage_.filename().string() + "-tmp"));

    bool told = false;
    for (const auto& [left, state] : states) {
        for (const bool fullDisk : {false, true}) {
            const std::string label = state + (fullDisk ? ", full disk" : ", read-only folder");
            leave(left);
            const fs::path writable = storage_.parent_path() / (storage_.filename().string() + "-writable");
            fs::remove_all(writable);
            fs::copy(storage_, writable);
            AppFolders::setStorageFolder(writable);
            int shownLevel = -1;
            Held shownExtras;
            {
                GameStatusDB db;
                shownLevel = db.level();
                db.loadExtras();
                shownExtras = held(db);
            }
            ASSERT_EQ(shownLevel, 7) << label;
            ASSERT_EQ(shownExtras, (Held{{"coin", false, true}, {"shell", true, true}})) << label;
            AppFolders::setStorageFolder(storage_);

            const std::vector<std::string> before = names();
            const std::string fileBefore = contents(file());
            const std::string logBefore = contents(log());
            // A log with its index lies in files the game may still write, whatever the
            // folder says: only a disk too full for the index keeps it from writing there.
            const bool writes = left == Left::LogAndIndex && !fullDisk;
            errors_.clear();
            {
                std::optional<test_support::ReadOnlyFolder> readOnly;
                std::optional<FailingSqliteDisk> disk;
                if (fullDisk) {
                    disk.emplace();
                    disk->fail(FailingSqliteDisk::Call::IndexGrowth, ENOSPC);
                } else {
                    readOnly.emplace(storage_);
                }
                GameStatusDB db;
                EXPECT_EQ(temporary.held(), "") << label << ": a copy of the progress outlives its open";
                EXPECT_EQ(db.level(), shownLevel) << label;
                db.loadExtras();
                EXPECT_EQ(db.extrasLength(), 2) << label;
                EXPECT_EQ(held(db), shownExtras) << label;
                db.changeLevel(5);
                EXPECT_EQ(db.level(), writes ? 5 : shownLevel) << label;
            }
            EXPECT_FALSE(errors_.contains("Error SELECT db ")) << label << ": " << errors_.messages().back();
            if (!writes) {
                // Told once in the run, at the first; a detail after it.
                EXPECT_EQ(errors_.notices().size(), told ? 0u : 1u) << label;
                told = true;
                EXPECT_TRUE(errors_.contains("progress cannot be kept: " + file().string())) << label;
                EXPECT_TRUE(errors_.contains("Error create db ")) << label << ": the refused change is not reported";
            }
            EXPECT_EQ(names(), before) << label;
            // An open for writing on a full disk may turn a rollback journal to a log
            // before it meets the index it cannot make.
            if (!writes && !fullDisk) {
                EXPECT_TRUE(contents(file()) == fileBefore) << label << ": the file changed";
                EXPECT_TRUE(contents(log()) == logBefore) << label << ": the log changed";
            }
            EXPECT_EQ(temporary.held(), "") << label;
            if (!writes) {
                EXPECT_EQ(GameStatusDB().level(), shownLevel) << label << ": once writable again";
            }
        }
    }
}

// A storage folder the game may not write in names that as the cause, not the missing
// file the engine last tried to open for reading.
TEST_F(GameStatusDBTest, AFileThatCannotBeMadeIsToldWithTheFoldersCause) {
    {
        const test_support::ReadOnlyFolder readOnly(storage_);
        GameStatusDB db;
    }
    EXPECT_EQ(errors_.notices(), std::vector<std::string>{
                                     "progress cannot be kept: " + file().string() +
                                     " cannot be used (unable to open database file: " + std::strerror(EACCES) + ")"});
    EXPECT_FALSE(fs::exists(file()));
}

// A small disk of its own in the storage folder while it lives; skipped where the test
// may not mount one.
class SmallDisk {
public:
    SmallDisk(const fs::path& folder, const std::string& size) : folder_(folder) {
        fs::create_directories(folder);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Mounted again for reading only, as a disk the system found damaged is.
    bool makeReadOnly() {
        return mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// A log or index the engine cannot make beside a file that is there is told by its own
// name and the system's cause, not as the file with the engine's last try, a read of the
// one it could not make: a returning player's log without its index in a folder the game
// may not write in, and a file closed cleanly on a disk mounted for reading only. The
// progress of before is read all the same.
TEST_F(GameStatusDBTest, ALogOrIndexThatCannotBeMadeIsToldByItsOwnNameAndCause) {
    const auto told = [](const fs::path& database, const fs::path& unmade, int number) {
        return "progress cannot be kept: " + database.string() +
               " cannot be used (unable to open database file: " + unmade.string() +
               " cannot be made: " + std::strerror(number) + ")";
    };
    killedAfterACommit(3, 7);
    ASSERT_FALSE(fs::exists(logIndex()));
    errors_.clear();
    {
        const test_support::ReadOnlyFolder readOnly(storage_);
        GameStatusDB db;
        EXPECT_EQ(db.level(), 7);
    }
    EXPECT_TRUE(errors_.contains(told(file(), logIndex(), EACCES))) << errors_.messages().back();
    EXPECT_FALSE(errors_.contains(std::strerror(ENOENT))) << errors_.messages().back();

    const fs::path storage = storage_ / "disk";
    SmallDisk disk(storage, "1m");
    if (!disk.mounted()) GTEST_SKIP() << "no disk can be mounted here: " << std::strerror(errno);
    AppFolders::setStorageFolder(storage);
    GameStatusDB().changeLevel(3);
    const fs::path database = storage / GameStatusDB::FILE_NAME;
    ASSERT_FALSE(fs::exists(database.string() + "-wal"));
    // The log's syncs hold it open, removed, until they are done.
    ASSERT_TRUE(test_support::syncsSettled());
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
    errors_.clear();
    EXPECT_EQ(GameStatusDB().level(), 3);
    EXPECT_TRUE(errors_.contains(told(database, database.string() + "-wal", EROFS))) << errors_.messages().back();
    EXPECT_FALSE(errors_.contains(std::strerror(ENOENT))) << errors_.messages().back();
}

// A disk too full for the tables (4 KiB free) or for the log's index (16 KiB): the player
// hears that progress cannot be kept, and the open leaves no empty file, log or index to
// meet the next start.
TEST_F(GameStatusDBTest, ADatabaseThatCannotBeSetUpOnAFullDiskLeavesNoEmptyFileLogOrIndex) {
    for (const char* size : {"4k", "16k"}) {
        const fs::path storage = storage_ / size;
        const SmallDisk disk(storage, size);
        if (!disk.mounted()) GTEST_SKIP() << "no disk can be mounted here: " << std::strerror(errno);
        AppFolders::setStorageFolder(storage);
        errors_.clear();
        {
            GameStatusDB db;
            db.changeLevel(1);
        }
        // Told once in the run, at the first size; a detail after it.
        EXPECT_TRUE(errors_.contains("progress cannot be kept") || errors_.contains("cannot be used")) << size;
        for (const auto& entry : fs::directory_iterator(storage)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == GameStatusDB::FILE_NAME && entry.file_size() > 0)
                << size << ": " << name << " of " << entry.file_size() << " bytes";
        }
    }
}

// A returning player's database met by a disk too full to grow the log's index, which
// the open makes: the open fails and is told, and takes away the empty log and the index
// it made, so that no stray files meet the next start. A log that holds a killed run's
// commits is no file of this open's: it stays, its progress read meanwhile, and once the
// disk has room it is all there.
TEST_F(GameStatusDBTest, AnOpenThatFailsOnAFullDiskRemovesTheLogAndIndexItMadeAndKeepsALogOfCommits) {
    using test_support::FailingSqliteDisk;
    for (const bool killedRunsLog : {false, true}) {
        const std::string label = killedRunsLog ? "a killed run's log" : "closed cleanly";
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        if (killedRunsLog) {
            killedAfterACommit(3, 7);
        } else {
            GameStatusDB().changeLevel(3);
        }
        const std::string fileBytes = contents(file());
        const std::string logBytes = contents(log());
        errors_.clear();
        {
            FailingSqliteDisk disk;
            disk.fail(FailingSqliteDisk::Call::IndexGrowth, ENOSPC);
            GameStatusDB db;
            EXPECT_EQ(db.level(), killedRunsLog ? 7 : 3) << label;
        }
        EXPECT_TRUE(errors_.contains(file().string() + " cannot be used")) << label << ": " << errors_.messages()[0];

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(storage_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> kept = killedRunsLog ? std::vector<std::string>{"status.db", "status.db-wal"}
                                                            : std::vector<std::string>{"status.db"};
        EXPECT_EQ(names, kept) << label;
        EXPECT_TRUE(contents(file()) == fileBytes) << label << ": the file changed";
        if (killedRunsLog) {
            EXPECT_TRUE(contents(log()) == logBytes) << label << ": the killed run's log changed";
        }
        EXPECT_EQ(GameStatusDB().level(), killedRunsLog ? 7 : 3) << label;
    }
}

// Another program on the same storage folder holds the file for a moment: a save waits
// for it rather than being dropped as "database is locked".
TEST_F(GameStatusDBTest, ASaveThatMeetsAnotherProgramsLockWaitsForIt) {
    { GameStatusDB().changeLevel(1); }
    test_support::FailingSqliteDisk disk;
    GameStatusDB db;
    Inspector other(file());
    other.exec("BEGIN IMMEDIATE");
    other.exec("UPDATE extras SET viewed=viewed");
    std::thread save([&db] { db.changeLevel(2); });
    // Let go once the save has met the lock, however slow the machine.
    for (int waited = 0; disk.refusedLocks() == 0 && waited < 10000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    other.exec("COMMIT");
    save.join();
    EXPECT_TRUE(errors_.empty()) << errors_.messages().front();
    EXPECT_EQ(db.level(), 2);
}

// Another program on the same storage folder is part way through a write while the
// store opens and while a Sync writes: each waits for it (well within the engine's wait
// for a lock), and nothing is told.
TEST_F(GameStatusDBTest, TheOpenAndASyncWaitForAnotherProgramsWrite) {
    {
        GameStatusDB db;
        db.changeLevel(1);
        db.loadExtras();
        db.modifyExtra("x", 0, 1);
        db.updateExtrasTable();
    }
    Inspector other(file());
    const auto whileTheOtherWrites = [&other](const std::function<void()>& write) {
        other.exec("BEGIN IMMEDIATE");
        other.exec("UPDATE extras SET viewed=viewed");
        std::thread writer(write);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.exec("COMMIT");
        writer.join();
    };
    std::optional<GameStatusDB> db;
    whileTheOtherWrites([&db] { db.emplace(); });
    db->loadExtras();
    whileTheOtherWrites([&db] { db->replaceExtras({{"y", true, false}}); });
    EXPECT_TRUE(errors_.empty()) << errors_.messages().front();
    EXPECT_EQ(db->level(), 1);
    EXPECT_EQ(other.extras(), (std::vector<ExtraRow>{{"x", 0, 0}, {"y", 0, 1}}));
}

// A save commits to the log without a sync on the thread that saves (a level's end, in the
// middle of a frame), whichever table it changes: the storage layer's thread syncs the log
// after it.
TEST_F(GameStatusDBTest, ASaveNeverSyncsOnTheThreadThatSaves) {
    const test_support::SyncsOfThisThread syncs;
    GameStatusDB db;
    const std::ptrdiff_t afterTheOpen = syncs.count();
    const std::size_t storageSyncs = syncs.storage().synced().size();
    db.changeLevel(4);
    db.loadExtras();
    db.modifyExtra("shell", 1, 1);
    db.updateExtrasTable();
    db.replaceExtras({{"coin", true, false}});
    EXPECT_EQ(syncs.count(), afterTheOpen);
    ASSERT_TRUE(test_support::syncsSettled());
    const std::vector<fs::path> synced = syncs.storage().paths();
    ASSERT_GT(synced.size(), storageSyncs);
    EXPECT_EQ(synced.back(), log());
    EXPECT_EQ(Inspector(file()).levels(), (std::vector<LevelRow>{{"Orvanta", 4}}));
}

// The progress is the player's: the file and its log are theirs alone, and a clean end
// takes the log back into the file.
TEST_F(GameStatusDBTest, TheFileIsTheOwnersAloneAndClosingLeavesItWithoutItsLog) {
    const auto mode = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
    constexpr fs::perms OWNER_ONLY = fs::perms::owner_read | fs::perms::owner_write;
    {
        GameStatusDB db;
        db.changeLevel(2);
        EXPECT_EQ(mode(file()), OWNER_ONLY);
        EXPECT_EQ(mode(file().string() + "-wal"), OWNER_ONLY);
        EXPECT_EQ(mode(file().string() + "-shm"), OWNER_ONLY);
        db.close();
        EXPECT_FALSE(fs::exists(file().string() + "-wal"));
        EXPECT_FALSE(fs::exists(file().string() + "-shm"));
        errors_.clear();
        db.changeLevel(3);
        EXPECT_EQ(errors_.messages(), std::vector<std::string>{"Error create db 14 unable to open database file"});
    }
    // A file an earlier release made readable by everyone becomes the owner's.
    fs::permissions(file(), fs::perms::all);
    GameStatusDB again;
    EXPECT_EQ(again.level(), 2);
    EXPECT_EQ(mode(file()), OWNER_ONLY);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
