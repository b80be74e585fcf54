#include "platform/io/SqliteTransaction.h"

namespace platform::io {

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database_(database), open_(database.exec("BEGIN")) {}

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
