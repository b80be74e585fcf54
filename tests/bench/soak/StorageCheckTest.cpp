#include "soak/StorageCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The small text files of the storage folder, each checked by the place it lies at.
TEST(StorageCheckTest, EachTextFileIsCheckedAgainstWhatItsPlaceHolds) {
    const struct {
        const char* place;
        const char* text;
        bool valid;
    } cases[] = {
        {"firstTime", "1", true},
        {"completed", "0", true},
        {"completed", "01", false},
        {"completed", "", false},
        {"cloud/levelData.txt", "-12", true},
        {"cloud/levelData.txt", "-", false},
        {"cloud/levelData.txt", "3\n", false},
        {"cloud/extrasData.txt", "", true},
        {"cloud/extrasData.txt", "lamp_1,0/medal,1", true},
        {"cloud/extrasData.txt", "lamp,1/", false},
        {"cloud/extrasData.txt", "lamp,2", false},
        {"cloud/extrasData.txt", "la mp,1", false},
        {"cloud/extrasData.txt", ",1", false},
        {"gameService/achievements.txt", "", true},
        {"gameService/achievements.txt", "com.demo.first\nsecond\n", true},
        {"gameService/achievements.txt", "first", false},
        {"gameService/achievements.txt", "\n", false},
        {"gameService/scores.txt", "board.one 120\nboard.two -3\n", true},
        {"gameService/scores.txt", "board.one 12 0\n", false},
        {"gameService/scores.txt", "board.one\n", false},
        // The database's log and index live while it is open; the game closes it at its end.
        {"status.db-wal", "", false},
        {"status.db-shm", "", false},
        {"notes.txt", "anything", false},  // a file of no known kind
        // What the game set aside is kept as it was, for a person to look at.
        {"status.db.unreadable", "not a database", true},
        {"status.db.unreadable-wal", "a log", true},
        {"status.db-wal.unreadable-2", "anything", true},
        {"gameService/scores.txt.unreadable-12", "anything", true},
        {"level.unreadable-0", "anything", false},
        {"level.unreadable-x", "anything", false},
        {".unreadable", "anything", false},
    };
    int round = 0;
    for (const auto& file : cases) {
        const std::filesystem::path folder = test_support::scratchFolder("storage-check-" + std::to_string(round++));
        std::filesystem::create_directories((folder / file.place).parent_path());
        std::ofstream(folder / file.place, std::ios::binary) << file.text;
        const std::vector<std::string> problems = soak::StorageCheck::problems(folder);
        EXPECT_EQ(problems.empty(), file.valid)
            << file.place << " \"" << file.text << "\"" << (problems.empty() ? "" : ": " + problems.front());
    }
}

// A link is never followed: one the game set aside is kept, any other is a problem.
TEST(StorageCheckTest, LinksAreNotFollowed) {
    const std::filesystem::path folder = test_support::scratchFolder("storage-check-links");
    const std::filesystem::path outside = test_support::scratchFolder("storage-check-outside");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(outside / "cloud");
    std::ofstream(outside / "secret") << "not a level";
    std::ofstream(outside / "cloud" / "notes.txt") << "anything";
    std::filesystem::create_symlink(outside / "secret", folder / "level.unreadable");
    std::filesystem::create_symlink(outside / "cloud", folder / "cloud.unreadable");
    EXPECT_TRUE(soak::StorageCheck::problems(folder).empty());
    std::filesystem::create_symlink(outside / "secret", folder / "level");
    std::filesystem::create_symlink(outside / "cloud", folder / "cloud");
    std::vector<std::string> problems = soak::StorageCheck::problems(folder);
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{"cloud: a symbolic link", "level: a symbolic link"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
