#include "platform/io/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace platform::io {

SqliteStatement::SqliteStatement(SqliteError error) : error_(std::move(error)) {}

SqliteStatement::SqliteStatement(sqlite3* connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)),
      error_(std::move(other.error_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        connection_ = std::exchange(other.connection_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool SqliteStatement::bindInt(int position, std::int64_t value) {
    if (failed()) return false;
    const int code = sqlite3_bind_int64(statement_, position, value);
    return code == SQLITE_OK || fail(code);
}

bool SqliteStatement::bindText(int position, std::string_view text) {
    if (failed()) return false;
    // An empty view may have no data at all, which the engine would take for NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    // The engine keeps its own copy: the caller's text may go away before the step.
    const int code = sqlite3_bind_text64(statement_, position, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return code == SQLITE_OK || fail(code);
}

bool SqliteStatement::step() {
    if (failed()) return false;
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    return fail(code);
}

bool SqliteStatement::run() {
    while (step()) {
    }
    return !failed();
}

void SqliteStatement::reset() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    error_ = {};
}

std::int64_t SqliteStatement::columnInt(int index) {
    if (!readable(index)) return 0;
    return sqlite3_column_int64(statement_, index);
}

std::string SqliteStatement::columnText(int index) {
    if (!readable(index)) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    // The length comes after the text: asking for the text may convert the value.
    const int bytes = sqlite3_column_bytes(statement_, index);
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(bytes)};
}

bool SqliteStatement::columnIsInteger(int index) {
    return readable(index) && sqlite3_column_type(statement_, index) == SQLITE_INTEGER;
}

bool SqliteStatement::readable(int index) {
    if (failed()) return false;
    // The column count is 0 whenever no row is current.
    const int columns = sqlite3_data_count(statement_);
    if (columns == 0) return fail(SqliteError::noRow());
    if (index < 0 || index >= columns) return fail(SqliteError::fromCode(SQLITE_RANGE));
    return true;
}

bool SqliteStatement::fail(int code) {
    // The connection's message is the one that explains this code (a syntax error names
    // the token, a constraint names the column); the generic text is the fallback.
    const char* message = connection_ != nullptr ? sqlite3_errmsg(connection_) : sqlite3_errstr(code);
    return fail(SqliteError{code, message});
}

bool SqliteStatement::fail(SqliteError error) {
    error_ = std::move(error);
    return false;
}

}  // namespace platform::io
