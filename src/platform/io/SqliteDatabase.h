#pragma once

namespace platform::io {

// An open SQLite database file; statements are prepared and run with bound values.
class SqliteDatabase {
public:
    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
};

}  // namespace platform::io
