/*
 * Builds each companion's path by passing its suffix to one shared helper, which works on the text
 * alone and never looks at the disk.
 */
#include "platform/io/SqliteCompanionFiles.h"

#include <string>

namespace platform::io {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& database, std::string_view suffix) {
    std::filesystem::path named = database;
    // Unlike /=, += adds no separator and keeps the extension: "a.db" with "-wal" gives
    // "a.db-wal".
    named += std::string(suffix);
    return named;
}

}  // namespace

std::filesystem::path SqliteCompanionFiles::journal(const std::filesystem::path& database) {
    return withSuffix(database, JOURNAL);
}

std::filesystem::path SqliteCompanionFiles::log(const std::filesystem::path& database) {
    return withSuffix(database, LOG);
}

std::filesystem::path SqliteCompanionFiles::logIndex(const std::filesystem::path& database) {
    return withSuffix(database, LOG_INDEX);
}

}  // namespace platform::io
