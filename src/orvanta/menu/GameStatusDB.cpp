#include "orvanta/menu/GameStatusDB.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "com/kovra/errors/throwError.h"
#include "orvanta/menu/ProgressNotice.h"
#include "orvanta/menu/SetAsideRows.h"
#include "platform/core/Singletons.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileAside.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteTransaction.h"

namespace orvanta::menu {
namespace {

namespace fs = std::filesystem;
using platform::io::SqliteError;
using platform::io::SqliteStatement;
using platform::io::SqliteTransaction;

constexpr std::string_view CREATE_DB = "Error create db ";
constexpr std::string_view CREATE_TABLES = "Error create tables ";
constexpr std::string_view SELECT_DB = "Error SELECT db ";
// A change of the level row or of the extras rows the open file refused. It is reported
// with the open's words: whoever reads a run's reports has always found every failed
// write of the progress under them.
constexpr std::string_view UPDATE_DB = CREATE_DB;

// The table texts are kept as they have always been: the engine stores them in the
// file, and files made by earlier releases hold these very words.
constexpr std::string_view CREATE_LEVEL_TABLE =
    "CREATE TABLE IF NOT EXISTS level (    empId INTEGER PRIMARY KEY AUTOINCREMENT,     name TEXT,     "
    "position INTEGER)";
constexpr std::string_view CREATE_EXTRAS_TABLE =
    "CREATE TABLE IF NOT EXISTS extras (    empId INTEGER PRIMARY KEY AUTOINCREMENT,     name TEXT,     "
    "viewed INTEGER,     captured INTEGER)";

constexpr std::string_view SELECT_LEVEL = "SELECT name, position FROM level ORDER BY empId";
// The two statements of the level row take its position first and its name second.
constexpr int LEVEL_POSITION_VALUE = 1;
constexpr int LEVEL_ROW_NAME_VALUE = 2;
constexpr std::string_view UPDATE_LEVEL = "UPDATE level SET position=?1 WHERE name= ?2";
// Only into a table without the level row: every open comes here.
constexpr std::string_view INSERT_LEVEL =
    "INSERT INTO level (name, position) SELECT ?2, ?1 WHERE NOT EXISTS (SELECT 1 FROM level WHERE name= ?2)";
constexpr std::string_view CLEAR_EXTRAS = "UPDATE extras SET viewed=0, captured=0";
// In the order of insertion, so that of several rows of one name the newest is held.
constexpr std::string_view SELECT_EXTRAS = "SELECT name, viewed, captured FROM extras ORDER BY empId";
constexpr std::string_view UPDATE_EXTRA = "UPDATE extras SET viewed=?, captured=? WHERE name= ?";
constexpr std::string_view INSERT_EXTRA = "INSERT INTO extras (name, viewed, captured) VALUES (?, ?, ?)";

struct TableUse {
    std::string_view table;
    std::string_view statement;
};

// Every statement the game runs, with the table it runs on. A table made by someone else
// (another program, a later release) is the game's when all of them compile on it;
// further columns do no harm.
constexpr std::array<TableUse, 7> GAME_STATEMENTS = {{
    {"level", SELECT_LEVEL},
    {"level", UPDATE_LEVEL},
    {"level", INSERT_LEVEL},
    {"extras", CLEAR_EXTRAS},
    {"extras", SELECT_EXTRAS},
    {"extras", UPDATE_EXTRA},
    {"extras", INSERT_EXTRA},
}};

// How much of a damaged value a report quotes.
constexpr std::size_t QUOTED_BYTES = 40;

void report(std::string_view prefix, const SqliteError& error) {
    com::kovra::errors::throwError(std::string(prefix) + std::to_string(error.number) + " " + error.message);
}

bool isInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

std::unique_ptr<GameStatusDB>& GameStatusDB::openedAhead() {
    static std::unique_ptr<GameStatusDB> opened;
    return opened;
}

namespace {
// A test starts with nothing opened ahead.
[[maybe_unused]] const bool droppedWithSingletons =
    platform::core::Singletons::atReset([] { GameStatusDB::takeOpenedAhead(); });
}  // namespace

GameStatusDB::GameStatusDB(NoFile) : conn_(std::make_unique<platform::io::SqliteDatabase>()) {}

GameStatusDB::GameStatusDB() : conn_(std::make_unique<platform::io::SqliteDatabase>()) {
    const std::optional<fs::path> setAside = open();
    // A file only read has nothing to repair, nor a log to keep.
    if (!conn_->isOpen() || conn_->isReadOnly()) return;
    // Both settings only take hold in a file without pages yet: a new file, or one a
    // crash left empty.
    if (!conn_->exec("PRAGMA page_size=1024") || !conn_->exec("PRAGMA auto_vacuum=NONE")) {
        report(CREATE_DB, conn_->error());
    }
    {
        // One transaction, so that a new file gets its tables and level row all together.
        SqliteTransaction repair(*conn_);
        createTables();
        createExtrasIfNotExists();
        if (repair.begun() && !repair.commit()) saveFailed(CREATE_DB, conn_->error());
    }
    if (setAside) {
        if (const std::optional<SqliteError> failure = SetAsideRows::bringOver(*conn_, *setAside)) {
            saveFailed(CREATE_DB, *failure);
        }
    }
    // A commit in a rollback journal synced the disk three or four times on the main
    // thread, a level's completion holding its frame up. A write-ahead log commits without
    // a sync, and the storage layer's thread syncs it (SqliteDatabase), so a power loss
    // costs the last moments at most, never the file. A file system without shared memory
    // keeps the journal.
    if (!conn_->exec("PRAGMA journal_mode=WAL") || !conn_->exec("PRAGMA synchronous=NORMAL")) {
        report(CREATE_DB, conn_->error());
    }
    giveUpWhenUnusable();
    if (conn_->isOpen() && !conn_->isReadOnly() && !conn_->leaveSyncsToStorage() && conn_->error().number != 0) {
        saveFailed(CREATE_DB, conn_->error());
    }
}

void GameStatusDB::giveUpWhenUnusable() {
    std::optional<SqliteError> failure;
    {
        SqliteStatement probe = conn_->prepare("SELECT count(*) FROM level");
        if (!probe.step() && probe.failed() && !probe.error().isBusy()) failure = probe.error();
    }
    if (!failure) return;
    const int systemError = conn_->systemError();
    report(CREATE_DB, *failure);
    conn_->abandon();
    cannotBeKept(file_, *failure, systemError);
    // A disk too full to take the log's index still holds the progress of before.
    readWhatIsKept();
}

void GameStatusDB::readWhatIsKept() {
    // The progress of before is the player's all the same: the menu, the extras screen
    // and the new-extras badge show it, only nothing new is kept. The engine's read-only
    // connection makes nothing in a folder it cannot write in.
    if (!conn_->open(file_, platform::io::SqliteDatabase::Access::ReadOnly)) conn_->close();
}

GameStatusDB::~GameStatusDB() = default;

void GameStatusDB::close() { conn_->close(); }

bool GameStatusDB::closeWithin(std::chrono::steady_clock::time_point deadline) { return conn_->closeWithin(deadline); }

void GameStatusDB::openAhead() { openedAhead() = std::make_unique<GameStatusDB>(); }

std::unique_ptr<GameStatusDB> GameStatusDB::takeOpenedAhead() {
    std::unique_ptr<GameStatusDB> opened = std::move(openedAhead());
    // One opened for another storage folder (a test's) is not this one's.
    if (opened && opened->file_ != platform::io::AppFolders::inStorageFolder(std::string("/") + FILE_NAME)) {
        opened.reset();
    }
    return opened;
}

std::optional<fs::path> GameStatusDB::open() {
    const std::optional<fs::path> file = platform::io::AppFolders::inStorageFolder(std::string("/") + FILE_NAME);
    if (!file) {
        report(CREATE_DB, conn_->error());
        return std::nullopt;
    }
    file_ = *file;
    std::error_code ignored;
    fs::create_directories(file->parent_path(), ignored);
    // Files of earlier releases were readable by everyone; the player's progress is theirs.
    if (fs::symlink_status(*file, ignored).type() == fs::file_type::regular) {
        fs::permissions(*file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ignored);
    }
    if (conn_->open(*file)) {
        const std::optional<SqliteError> foreign = foreignTable();
        if (!foreign) return std::nullopt;
        // Every start would fail on that table and what the game writes there would be
        // lost; the rows the game can read come over into the fresh file.
        return setAside(*file, *foreign);
    }
    const SqliteError failure = conn_->error();
    if (!failure.isUnreadableFile()) {
        report(CREATE_DB, failure);
        cannotBeKept(*file, failure, conn_->systemError());
        readWhatIsKept();
        return std::nullopt;
    }
    setAside(*file, failure);
    return std::nullopt;
}

namespace {
// The engine's words for a failure, and the system's behind them when there are some.
std::string cause(const SqliteError& failure, int systemError) {
    return systemError != 0 ? failure.message + ": " + std::strerror(systemError) : failure.message;
}
}  // namespace

void GameStatusDB::cannotBeKept(const fs::path& file, const SqliteError& failure, int systemError) {
    orvanta::menu::ProgressNotice::cannotBeKept(file.string() + " cannot be used (" + cause(failure, systemError) +
                                                ")");
}

void GameStatusDB::saveFailed(std::string_view prefix, const SqliteError& failure) {
    report(prefix, failure);
    // A file that could not be opened was told of then; the engine keeps what was
    // committed before, but this and every later change may be lost.
    if (conn_->isOpen()) {
        orvanta::menu::ProgressNotice::saveFailed(file_, cause(failure, conn_->systemError()));
    }
}

std::optional<SqliteError> GameStatusDB::foreignTable() {
    for (const TableUse& use : GAME_STATEMENTS) {
        // A table that is not there at all is made by the repair.
        SqliteStatement exists =
            conn_->prepare("SELECT 1 FROM sqlite_master WHERE type <> 'trigger' AND name = ? COLLATE NOCASE");
        exists.bindText(1, use.table);
        if (!exists.step() && !exists.failed()) continue;
        SqliteStatement statement = conn_->prepare(use.statement);
        if (statement.failed()) return statement.error();
    }
    return std::nullopt;
}

std::optional<fs::path> GameStatusDB::setAside(const fs::path& file, SqliteError failure) {
    conn_->close();
    // The engine has already dealt with a journal beside the file while reading it.
    std::error_code moveFailure;
    const std::optional<fs::path> aside = platform::io::FileAside::move(file, moveFailure);
    if (aside) {
        platform::io::FileAside::moveDatabaseLogAlong(file, *aside);
        failure.message += " (moved aside to " + aside->filename().string() + ")";
    } else {
        failure.message += " (it could not be moved aside: " + moveFailure.message() + ")";
    }
    report(CREATE_DB, failure);
    // A file that stayed where it is is used as it is, when the engine can read it.
    if ((aside || !failure.isUnreadableFile()) && !conn_->open(file)) {
        report(CREATE_DB, conn_->error());
        cannotBeKept(file, conn_->error(), conn_->systemError());
    } else if (!aside && failure.isUnreadableFile()) {
        cannotBeKept(file, failure, 0);
    }
    return aside;
}

int GameStatusDB::level() {
    SqliteStatement select = conn_->prepare(SELECT_LEVEL);
    bool hasRow = select.step();
    if (!hasRow && !select.failed()) {
        report(SELECT_DB, SqliteError::noRow());
        return -1;
    }
    for (; hasRow; hasRow = select.step()) {
        if (select.columnText(0) != LEVEL_ROW_NAME) continue;
        const bool isInteger = select.columnIsInteger(1);
        const std::int64_t position = select.columnInt(1);
        if (select.failed()) break;
        if (isInteger && isInt(position)) return static_cast<int>(position);
        // Read as a number anyway, text or a huge value would pass for some level and
        // override what the level file says.
        SqliteError damaged = SqliteError::mismatch();
        damaged.message += " (level position " + select.columnText(1).substr(0, QUOTED_BYTES) + ")";
        report(SELECT_DB, damaged);
        return -1;
    }
    if (select.failed()) report(SELECT_DB, select.error());
    return -1;
}

SqliteStatement GameStatusDB::onLevelRow(std::string_view sql, int position) {
    SqliteStatement statement = conn_->prepare(sql);
    statement.bindInt(LEVEL_POSITION_VALUE, position);
    statement.bindText(LEVEL_ROW_NAME_VALUE, LEVEL_ROW_NAME);
    return statement;
}

void GameStatusDB::changeLevel(int lvl) {
    SqliteStatement update = onLevelRow(UPDATE_LEVEL, lvl);
    if (!update.run()) saveFailed(UPDATE_DB, update.error());
}

void GameStatusDB::clearExtras() {
    SqliteStatement update = conn_->prepare(CLEAR_EXTRAS);
    if (!update.run()) {
        saveFailed(UPDATE_DB, update.error());
        return;
    }
    // The held records follow the rows, so that a later modifyExtra of either mark
    // writes its row again.
    for (auto& [name, record] : extras_) {
        record.isStored = false;
        record.isViewed = false;
    }
}

void GameStatusDB::loadExtras() {
    extrasLength_ = 0;
    extras_.clear();
    SqliteStatement select = conn_->prepare(SELECT_EXTRAS);
    while (select.step()) {
        ExtraStatusData record;
        record.id = select.columnText(0);
        record.isViewed = select.columnInt(1) == 1;
        record.isStored = select.columnInt(2) == 1;
        if (select.failed()) break;
        extras_[record.id] = record;
        ++extrasLength_;
    }
    if (select.failed()) report(SELECT_DB, select.error());
}

void GameStatusDB::modifyExtra(const std::string& name, int viewed, int captured) {
    if (extras_.contains(name)) {
        updateExtra(name, viewed, captured);
    } else {
        insertExtra(name, viewed, captured);
    }
}

void GameStatusDB::updateExtrasTable() {
    if (insertBatch_.empty()) return;
    SqliteTransaction batch(*conn_);
    if (!batch.begun()) {
        saveFailed(UPDATE_DB, conn_->error());
        return;
    }
    SqliteStatement insert = conn_->prepare(INSERT_EXTRA);
    for (const PendingExtra& entry : insertBatch_) {
        insert.reset();
        insert.bindText(1, entry.name);
        insert.bindInt(2, entry.viewed);
        insert.bindInt(3, entry.captured);
        if (!insert.run()) {
            // The transaction takes back the rows already written; the whole batch waits
            // for the next call.
            saveFailed(UPDATE_DB, insert.error());
            return;
        }
    }
    if (!batch.commit()) {
        saveFailed(UPDATE_DB, conn_->error());
        return;
    }
    insertBatch_.clear();
}

void GameStatusDB::replaceExtras(const std::vector<ExtraStatusData>& stored) {
    std::optional<SqliteError> failure;
    {
        SqliteTransaction change(*conn_);
        if (!change.begun()) {
            failure = conn_->error();
        } else if (SqliteStatement clear = conn_->prepare(CLEAR_EXTRAS); !clear.run()) {
            failure = clear.error();
        } else {
            failure = writeStoredExtras(stored);
            if (!failure && !change.commit()) failure = conn_->error();
        }
    }
    if (failure) {
        saveFailed(UPDATE_DB, *failure);
        return;
    }
    for (auto& [name, record] : extras_) record = ExtraStatusData{name, false, false};
    // A row written now is held, so that a later change of its marks updates it.
    for (const ExtraStatusData& record : stored) {
        extras_.insert_or_assign(record.id, ExtraStatusData{record.id, true, record.isViewed});
    }
    insertBatch_.clear();
}

std::optional<SqliteError> GameStatusDB::writeStoredExtras(const std::vector<ExtraStatusData>& stored) {
    SqliteStatement update = conn_->prepare(UPDATE_EXTRA);
    SqliteStatement insert = conn_->prepare(INSERT_EXTRA);
    for (const ExtraStatusData& record : stored) {
        const int viewed = record.isViewed ? 1 : 0;
        if (extras_.contains(record.id)) {
            update.reset();
            update.bindInt(1, viewed);
            update.bindInt(2, 1);
            update.bindText(3, record.id);
            if (!update.run()) return update.error();
        } else {
            insert.reset();
            insert.bindText(1, record.id);
            insert.bindInt(2, viewed);
            insert.bindInt(3, 1);
            if (!insert.run()) return insert.error();
        }
    }
    return std::nullopt;
}

void GameStatusDB::createTables() {
    if (!conn_->exec(CREATE_LEVEL_TABLE)) saveFailed(CREATE_TABLES, conn_->error());
    createLevel(0);
}

void GameStatusDB::createExtrasIfNotExists() {
    if (!conn_->exec(CREATE_EXTRAS_TABLE)) saveFailed(CREATE_TABLES, conn_->error());
}

void GameStatusDB::createLevel(int lvl) {
    SqliteStatement insert = onLevelRow(INSERT_LEVEL, lvl);
    if (!insert.run()) saveFailed(CREATE_DB, insert.error());
}

void GameStatusDB::updateExtra(const std::string& name, int viewed, int captured) {
    ExtraStatusData& record = extras_.at(name);
    const bool isViewed = viewed == 1;
    const bool isStored = captured == 1;
    if (record.isViewed == isViewed && record.isStored == isStored) return;
    SqliteStatement update = conn_->prepare(UPDATE_EXTRA);
    update.bindInt(1, viewed);
    update.bindInt(2, captured);
    update.bindText(3, name);
    if (!update.run()) {
        // The held record keeps the marks the row still has, so the same call later
        // tries again instead of being skipped.
        saveFailed(UPDATE_DB, update.error());
        return;
    }
    record.isViewed = isViewed;
    record.isStored = isStored;
}

void GameStatusDB::insertExtra(const std::string& name, int viewed, int captured) {
    // An entry identical to one already pending gives one row, placed at the latest
    // call so that it stays the newest of its name.
    const PendingExtra entry{name, viewed, captured};
    std::erase(insertBatch_, entry);
    insertBatch_.push_back(entry);
}

}  // namespace orvanta::menu
