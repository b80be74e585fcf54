#include "platform/io/SqliteDatabase.h"

namespace platform::io {

SqliteDatabase::SqliteDatabase() = default;
SqliteDatabase::~SqliteDatabase() = default;

}  // namespace platform::io
