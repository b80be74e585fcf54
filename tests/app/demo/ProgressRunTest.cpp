#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace {

// What a shell command prints.
std::string output(const std::string& command) {
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return text;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) text += buffer.data();
    return text;
}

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

// The level index in the "level" file: four bytes, big-endian; -1 when there is none.
int levelFile(const std::filesystem::path& storage) {
    std::ifstream in(storage / "level", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != 4) return -1;
    int value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

std::string query(const std::filesystem::path& storage, const std::string& sql) {
    return output("sqlite3 \"" + (storage / "status.db").string() + "\" \"" + sql + "\"");
}

// The program keeps the player's progress in its storage folder: the database the
// sqlite3 tool reads, and the progress a later run goes on from.
TEST(ProgressRunTest, ARunLeavesItsProgressAndTheNextGoesOnFromIt) {
    const auto storage = test_support::scratchFolder("ProgressRun") / "storage";
    std::filesystem::remove_all(storage);

    ASSERT_EQ(run(storage, START_FRAMES), 0);
    ASSERT_TRUE(std::filesystem::exists(storage / "status.db"));
    EXPECT_EQ(query(storage, ".tables"), "extras  level \n");
    EXPECT_EQ(query(storage, "SELECT name, position FROM level"), "Orvanta|0\n");
    EXPECT_EQ(levelFile(storage), -1) << "nothing completed, nothing written";
    EXPECT_TRUE(std::filesystem::exists(storage / "firstTime")) << "the first play was made";

    // That run's Play entered the place: this one is a later run, through the menu. The
    // tour reads the first entry's comic and plays the harbour after it: two entries
    // more are done, the token kept.
    ASSERT_EQ(run(storage, TOUR_FRAMES), 0);
    EXPECT_EQ(levelFile(storage), 2);
    EXPECT_EQ(query(storage, "SELECT position FROM level"), "2\n");
    EXPECT_EQ(query(storage, "SELECT name, viewed, captured FROM extras"), "harbourMedal|0|1\n");

    // The next run starts from there: the menu offers the entry after the harbour, the
    // second comic, which the tour reads.
    ASSERT_EQ(run(storage, TOUR_FRAMES), 0);
    EXPECT_EQ(levelFile(storage), 3);
    EXPECT_EQ(query(storage, "SELECT position FROM level"), "3\n");
    EXPECT_EQ(query(storage, "SELECT count(*) FROM extras"), "1\n") << "the token was stored once";
    EXPECT_EQ(query(storage, "PRAGMA integrity_check"), "ok\n");
}

}  // namespace
