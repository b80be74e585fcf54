#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/io/FileAside.h"
#include "platform/io/SqliteCompanionFiles.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::FileAside;
using platform::io::SqliteCompanionFiles;

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A database set aside takes its log and its journal along, each under its own name
// beside the new one, as the engine names them; the log's index goes. Taken for the
// other, a journal would be played into the file as a log, or a log's commits lost.
TEST(FileAsideTest, ADatabaseSetAsideTakesItsLogAndJournalUnderTheirOwnNames) {
    const fs::path folder = test_support::scratchFolder("FileAsideTest");
    const fs::path file = folder / "status.db";
    EXPECT_EQ(SqliteCompanionFiles::journal(file), folder / "status.db-journal");
    EXPECT_EQ(SqliteCompanionFiles::log(file), folder / "status.db-wal");
    EXPECT_EQ(SqliteCompanionFiles::logIndex(file), folder / "status.db-shm");

    write(file, "file");
    write(SqliteCompanionFiles::log(file), "log");
    write(SqliteCompanionFiles::journal(file), "journal");
    write(SqliteCompanionFiles::logIndex(file), "index");
    std::error_code failure;
    const std::optional<fs::path> aside = FileAside::move(file, failure);
    ASSERT_TRUE(aside) << failure.message();
    FileAside::moveDatabaseLogAlong(file, *aside);

    EXPECT_EQ(*aside, folder / "status.db.unreadable");
    EXPECT_EQ(contents(*aside), "file");
    EXPECT_EQ(contents(folder / "status.db.unreadable-wal"), "log");
    EXPECT_EQ(contents(folder / "status.db.unreadable-journal"), "journal");
    EXPECT_FALSE(fs::exists(folder / "status.db.unreadable-shm"));
    for (const char* left : {"status.db", "status.db-wal", "status.db-journal", "status.db-shm"}) {
        EXPECT_FALSE(fs::exists(folder / left)) << left;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
