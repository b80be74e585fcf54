#pragma once

#include "platform/io/SqliteDatabase.h"

namespace platform::io {

// A write transaction on a database for the time of a scope: begun when it is built,
// holding the file's write lock from then on (it waits for another connection's lock as
// a statement does), and rolled back when it goes out of scope without a commit, so that
// a failure part way leaves none of its writes. Failures are the database's error().
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool begun() const { return open_; }
    // Makes the writes durable; false when the transaction had not begun or the commit
    // failed (the writes are then rolled back).
    bool commit();

private:
    SqliteDatabase& database_;
    bool open_ = false;
};

}  // namespace platform::io
