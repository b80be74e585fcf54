#pragma once

#include <filesystem>
#include <optional>

#include "platform/io/SqliteError.h"

namespace platform::io {
class SqliteDatabase;
}

namespace orvanta::menu {

// Brings into a fresh progress database the rows the game can read from the file set
// aside in its place because one of its tables lacked the game's columns: the level rows
// when its level table has them (they take the place of the fresh level row when one of
// them is the game's), the extras rows when its extras table has them, in the order they
// were written. The rows of a table without them stay in the file set aside only.
class SetAsideRows {
public:
    // All the rows that can come or none; the failure, if any.
    static std::optional<platform::io::SqliteError> bringOver(platform::io::SqliteDatabase& database,
                                                              const std::filesystem::path& setAside);
};

}  // namespace orvanta::menu
