#include "soak/StorageCheck.h"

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
        {"status.db-wal", "", true},  // the database's log and index, read with it
        {"status.db-shm", "", true},
        {"notes.txt", "anything", false},  // a file of no known kind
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

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
