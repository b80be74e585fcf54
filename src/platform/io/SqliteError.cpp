/*
 * Pairs an engine result code with the engine's fixed text for it, so an error can be built
 * without a connection, and sorts codes into unreadable or busy by exact comparison.
 */
#include "platform/io/SqliteError.h"

#include <sqlite3.h>

namespace platform::io {

SqliteError SqliteError::fromCode(int code) { return {code, sqlite3_errstr(code)}; }

SqliteError SqliteError::noRow() { return fromCode(SQLITE_DONE); }

SqliteError SqliteError::mismatch() { return fromCode(SQLITE_MISMATCH); }

SqliteError SqliteError::cannotOpen() { return fromCode(SQLITE_CANTOPEN); }

bool SqliteError::isUnreadableFile() const { return number == SQLITE_NOTADB || number == SQLITE_CORRUPT; }

bool SqliteError::isBusy() const { return number == SQLITE_BUSY || number == SQLITE_LOCKED; }

}  // namespace platform::io
