#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/SavedProgress.h"
#include "support/TestOutput.h"

namespace {

using test_support::queryProgress;
using test_support::savedLevelIndex;

// Enough for the start (video, splash, common libraries, the headphones on a first run)
// to reach the title.
constexpr int START_FRAMES = 600;
// Enough for the tour of a later run: the title, the menu's comic and its panel, the
// harbour played through and the menu again.
constexpr int TOUR_FRAMES = START_FRAMES + 2400;

int run(const std::filesystem::path& storage, int frames) {
    const std::string command = std::string("\"") + PELAGRIN_PROGRAM + "\" --headless --frames " +
                                std::to_string(frames) + " --storage \"" + storage.string() + "\"";
    return std::system(command.c_str());
}

// The program keeps the player's progress in its storage folder: the database the
// sqlite3 tool reads, and the progress a later run goes on from.
TEST(ProgressRunTest, ARunLeavesItsProgressAndTheNextGoesOnFromIt) {
    const auto storage = test_support::scratchFolder("ProgressRun") / "storage";
    std::filesystem::remove_all(storage);

    ASSERT_EQ(run(storage, START_FRAMES), 0);
    ASSERT_TRUE(std::filesystem::exists(storage / "status.db"));
    EXPECT_EQ(queryProgress(storage, ".tables"), "extras  level \n");
    EXPECT_EQ(queryProgress(storage, "SELECT name, position FROM level"), "Orvanta|0\n");
    EXPECT_EQ(savedLevelIndex(storage), -1) << "nothing completed, nothing written";
    EXPECT_TRUE(std::filesystem::exists(storage / "firstTime")) << "the first play was made";

    // That run's Play entered the place: this one is a later run, through the menu. The
    // tour reads the first entry's comic and plays the harbour after it: two entries
    // more are done, the token kept.
    ASSERT_EQ(run(storage, TOUR_FRAMES), 0);
    EXPECT_EQ(savedLevelIndex(storage), 2);
    EXPECT_EQ(queryProgress(storage, "SELECT position FROM level"), "2\n");
    EXPECT_EQ(queryProgress(storage, "SELECT name, viewed, captured FROM extras"), "harbourMedal|0|1\n");

    // The next run starts from there: the menu offers the entry after the harbour, the
    // second comic, which the tour reads, then the harbour's first copy, which it plays
    // through to its own completion. The copy hides five extras of its own.
    ASSERT_EQ(run(storage, TOUR_FRAMES), 0);
    EXPECT_EQ(savedLevelIndex(storage), 4);
    EXPECT_EQ(queryProgress(storage, "SELECT position FROM level"), "4\n");
    EXPECT_EQ(queryProgress(storage, "SELECT count(*) FROM extras"), "6\n")
        << "the harbour's medal and the copy's five, each stored once";
    EXPECT_EQ(queryProgress(storage, "PRAGMA integrity_check"), "ok\n");
}

}  // namespace
