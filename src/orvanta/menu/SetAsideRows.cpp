#include "orvanta/menu/SetAsideRows.h"

#include <string_view>

#include "orvanta/menu/GameStatusDB.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteTransaction.h"

namespace orvanta::menu {
namespace {

using platform::io::SqliteDatabase;
using platform::io::SqliteError;
using platform::io::SqliteStatement;

// Each compiles only on a table that has the columns it reads.
constexpr std::string_view COPY_LEVEL =
    "INSERT INTO main.level (name, position) SELECT name, position FROM aside.level ORDER BY rowid";
constexpr std::string_view COPY_EXTRAS =
    "INSERT INTO main.extras (name, viewed, captured) SELECT name, viewed, captured FROM aside.extras ORDER BY rowid";
// The fresh row gives way to the game's row of the old file, so that the old one is the
// first the game reads.
constexpr std::string_view CLEAR_FRESH_LEVEL =
    "DELETE FROM main.level WHERE EXISTS (SELECT 1 FROM aside.level WHERE name= ?)";

std::optional<SqliteError> copyRows(SqliteDatabase& database) {
    platform::io::SqliteTransaction transaction(database);
    if (!transaction.begun()) return database.error();
    SqliteStatement level = database.prepare(COPY_LEVEL);
    if (!level.failed()) {
        SqliteStatement clear = database.prepare(CLEAR_FRESH_LEVEL);
        clear.bindText(1, GameStatusDB::LEVEL_ROW_NAME);
        if (!clear.run()) return clear.error();
        if (!level.run()) return level.error();
    }
    SqliteStatement extras = database.prepare(COPY_EXTRAS);
    if (!extras.failed() && !extras.run()) return extras.error();
    if (!transaction.commit()) return database.error();
    return std::nullopt;
}

}  // namespace

std::optional<SqliteError> SetAsideRows::bringOver(SqliteDatabase& database, const std::filesystem::path& setAside) {
    // The engine takes no attachment inside a transaction: attached first, detached after.
    SqliteStatement attach = database.prepare("ATTACH DATABASE ? AS aside");
    attach.bindText(1, setAside.string());
    if (!attach.run()) return attach.error();
    std::optional<SqliteError> failure = copyRows(database);
    if (!database.exec("DETACH DATABASE aside") && !failure) failure = database.error();
    return failure;
}

}  // namespace orvanta::menu
