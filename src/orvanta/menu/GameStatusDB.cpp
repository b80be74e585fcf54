#include "orvanta/menu/GameStatusDB.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "com/kovra/errors/throwError.h"
#include "platform/io/AppFolders.h"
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

constexpr std::string_view LEVEL_ROW_NAME = "Orvanta";

// The table texts are kept as they have always been: the engine stores them in the
// file, and files made by earlier releases hold these very words.
constexpr std::string_view CREATE_LEVEL_TABLE =
    "CREATE TABLE IF NOT EXISTS level (    empId INTEGER PRIMARY KEY AUTOINCREMENT,     name TEXT,     "
    "position INTEGER)";
constexpr std::string_view CREATE_EXTRAS_TABLE =
    "CREATE TABLE IF NOT EXISTS extras (    empId INTEGER PRIMARY KEY AUTOINCREMENT,     name TEXT,     "
    "viewed INTEGER,     captured INTEGER)";

// The suffix of a file moved out of the way because it is no database; a number keeps
// earlier ones from being overwritten.
constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";

void report(std::string_view prefix, const SqliteError& error) {
    com::kovra::errors::throwError(std::string(prefix) + std::to_string(error.number) + " " + error.message);
}

int toInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path renamed = file;
    renamed += std::string(suffix);
    return renamed;
}

// A free name beside the file.
std::optional<fs::path> asideName(const fs::path& file) {
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string suffix(UNREADABLE_SUFFIX);
        if (attempt > 1) suffix += "-" + std::to_string(attempt);
        const fs::path candidate = withSuffix(file, suffix);
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(candidate, ignored))) return candidate;
    }
    return std::nullopt;
}

// Moves a file the engine cannot read out of the way, keeping it for a person to look
// at. The engine has already dealt with a journal beside it while reading the file.
std::optional<fs::path> moveAside(const fs::path& file, std::error_code& failure) {
    const std::optional<fs::path> aside = asideName(file);
    if (!aside) {
        failure = std::make_error_code(std::errc::file_exists);
        return std::nullopt;
    }
    fs::rename(file, *aside, failure);
    if (failure) return std::nullopt;
    return aside;
}

}  // namespace

GameStatusDB::GameStatusDB(NoFile) : conn_(std::make_unique<platform::io::SqliteDatabase>()) {}

GameStatusDB::GameStatusDB() : conn_(std::make_unique<platform::io::SqliteDatabase>()) {
    open();
    if (!conn_->isOpen()) return;
    // Both settings only take hold in a file without pages yet: a new file, or one a
    // crash left empty.
    if (!conn_->exec("PRAGMA page_size=1024") || !conn_->exec("PRAGMA auto_vacuum=NONE")) {
        report(CREATE_DB, conn_->error());
    }
    // One transaction, so that a new file gets its tables and level row all together.
    SqliteTransaction repair(*conn_);
    createTables();
    createExtrasIfNotExists();
    if (repair.begun() && !repair.commit()) report(CREATE_DB, conn_->error());
}

GameStatusDB::~GameStatusDB() = default;

void GameStatusDB::open() {
    const std::optional<fs::path> file = platform::io::AppFolders::inStorageFolder(std::string("/") + FILE_NAME);
    if (!file) {
        report(CREATE_DB, conn_->error());
        return;
    }
    std::error_code ignored;
    fs::create_directories(file->parent_path(), ignored);
    if (conn_->open(*file)) return;
    SqliteError failure = conn_->error();
    if (!failure.isUnreadableFile()) {
        report(CREATE_DB, failure);
        return;
    }
    std::error_code moveFailure;
    const std::optional<fs::path> aside = moveAside(*file, moveFailure);
    if (!aside) {
        failure.message += " (it could not be moved aside: " + moveFailure.message() + ")";
        report(CREATE_DB, failure);
        return;
    }
    failure.message += " (moved aside to " + aside->filename().string() + ")";
    report(CREATE_DB, failure);
    if (!conn_->open(*file)) report(CREATE_DB, conn_->error());
}

int GameStatusDB::level() {
    SqliteStatement select = conn_->prepare("SELECT name, position FROM level ORDER BY empId");
    bool hasRow = select.step();
    if (!hasRow && !select.failed()) {
        report(SELECT_DB, SqliteError::noRow());
        return -1;
    }
    for (; hasRow; hasRow = select.step()) {
        if (select.columnText(0) == LEVEL_ROW_NAME) {
            const int position = toInt(select.columnInt(1));
            if (!select.failed()) return position;
        }
    }
    if (select.failed()) report(SELECT_DB, select.error());
    return -1;
}

void GameStatusDB::changeLevel(int lvl) {
    SqliteStatement update = conn_->prepare("UPDATE level SET position=? WHERE name= 'Orvanta'");
    update.bindInt(1, lvl);
    if (!update.run()) report(CREATE_DB, update.error());
}

void GameStatusDB::clearExtras() {
    SqliteStatement update = conn_->prepare("UPDATE extras SET viewed=0, captured=0");
    if (!update.run()) {
        report(CREATE_DB, update.error());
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
    // In the order of insertion, so that of several rows of one name the newest is held.
    SqliteStatement select = conn_->prepare("SELECT name, viewed, captured FROM extras ORDER BY empId");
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
        report(CREATE_DB, conn_->error());
        return;
    }
    SqliteStatement insert = conn_->prepare("INSERT INTO extras (name, viewed, captured) VALUES (?, ?, ?)");
    for (const PendingExtra& entry : insertBatch_) {
        insert.reset();
        insert.bindText(1, entry.name);
        insert.bindInt(2, entry.viewed);
        insert.bindInt(3, entry.captured);
        if (!insert.run()) {
            // The transaction takes back the rows already written; the whole batch waits
            // for the next call.
            report(CREATE_DB, insert.error());
            return;
        }
    }
    if (!batch.commit()) {
        report(CREATE_DB, conn_->error());
        return;
    }
    insertBatch_.clear();
}

void GameStatusDB::createTables() {
    if (!conn_->exec(CREATE_LEVEL_TABLE)) report(CREATE_TABLES, conn_->error());
    createLevel(0);
}

void GameStatusDB::createExtrasIfNotExists() {
    if (!conn_->exec(CREATE_EXTRAS_TABLE)) report(CREATE_TABLES, conn_->error());
}

void GameStatusDB::createLevel(int lvl) {
    // Only into a table without the level row: every open comes here.
    SqliteStatement insert = conn_->prepare(
        "INSERT INTO level (name, position) SELECT 'Orvanta', ? "
        "WHERE NOT EXISTS (SELECT 1 FROM level WHERE name= 'Orvanta')");
    insert.bindInt(1, lvl);
    if (!insert.run()) report(CREATE_DB, insert.error());
}

void GameStatusDB::updateExtra(const std::string& name, int viewed, int captured) {
    ExtraStatusData& record = extras_.at(name);
    const bool isViewed = viewed == 1;
    const bool isStored = captured == 1;
    if (record.isViewed == isViewed && record.isStored == isStored) return;
    SqliteStatement update = conn_->prepare("UPDATE extras SET viewed=?, captured=? WHERE name= ?");
    update.bindInt(1, viewed);
    update.bindInt(2, captured);
    update.bindText(3, name);
    if (!update.run()) {
        // The held record keeps the marks the row still has, so the same call later
        // tries again instead of being skipped.
        report(CREATE_DB, update.error());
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
