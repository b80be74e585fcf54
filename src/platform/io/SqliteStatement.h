#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/SqliteError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::io {

// One prepared statement of an open SqliteDatabase, finalized when it goes out of scope.
// Values are bound by position (the first "?" is 1) and columns read by index (the first
// is 0).
//
// The first failure sticks: a statement that could not be prepared, or whose bind, step
// or read failed, does nothing more, answers false, 0 or "", and keeps that first
// error. A caller can therefore run its steps and look at failed() once at the end.
class SqliteStatement {
public:
    // A statement that failed before it existed (no connection, a prepare error).
    explicit SqliteStatement(SqliteError error);
    // Takes over a prepared statement of the connection.
    SqliteStatement(sqlite3* connection, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool bindInt(int position, std::int64_t value);
    bool bindText(int position, std::string_view text);

    // Runs to the next row. True: a row is ready to read. False: the statement has
    // finished, or it failed (see failed()).
    bool step();
    // Steps until the statement has finished; true when it finished without a failure.
    bool run();
    // Makes the statement ready to run again with new values: the bindings are cleared
    // and so is a failure of its last run. A statement that was never prepared stays
    // failed.
    void reset();

    // Reads of the current row. Without a current row the read fails with
    // SqliteError::noRow(); an index outside the row fails as out of range.
    std::int64_t columnInt(int index);
    std::string columnText(int index);
    // Whether the value is stored as an integer: columnInt() reads text, a real or NULL
    // as some number too.
    bool columnIsInteger(int index);

    bool failed() const { return error_.number != 0; }
    const SqliteError& error() const { return error_; }

private:
    bool fail(int code);
    bool fail(SqliteError error);
    bool readable(int index);

    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    SqliteError error_;
};

}  // namespace platform::io
