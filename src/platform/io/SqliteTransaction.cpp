#include "platform/io/SqliteTransaction.h"

namespace platform::io {

// Immediate: the write lock is taken, waiting for another connection's as a statement
// does, before anything is read. A transaction that read first and then wrote could not
// wait: in write-ahead-log mode the engine fails it as busy at once when another
// connection wrote in between, since waiting would not give it the rows it read.
SqliteTransaction::SqliteTransaction(SqliteDatabase& database)
    : database_(database), open_(database.exec("BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
    // A failed rollback (the engine may already have ended the transaction on an I/O
    // error) leaves nothing to undo.
    if (open_) database_.exec("ROLLBACK");
}

bool SqliteTransaction::commit() {
    if (!open_) return false;
    if (!database_.exec("COMMIT")) return false;
    open_ = false;
    return true;
}

}  // namespace platform::io
