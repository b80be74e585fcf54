#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::CommandLine;

TEST(CommandLineParseTest, ServicesAreLocalUnlessNoneIsAskedFor) {
    std::string error;
    EXPECT_EQ(CommandLine::parse({}, error)->services, "local");
    EXPECT_EQ(CommandLine::parse({"--services", "none"}, error)->services, "none");
    EXPECT_EQ(CommandLine::parse({"--services", "local"}, error)->services, "local");
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--services", "cloud"}, std::vector<std::string>{"--services"}}) {
        error.clear();
        EXPECT_FALSE(CommandLine::parse(bad, error));
        EXPECT_NE(error.find("--services"), std::string::npos) << error;
    }
}

TEST(CommandLineParseTest, ShotsAreAListOfFramesFromOne) {
    std::string error;
    EXPECT_TRUE(CommandLine::parse({}, error)->shots.empty());
    EXPECT_EQ(CommandLine::parse({"--shots", "7", "--screenshot", "shots"}, error)->shots, std::vector<int>({7}));
    EXPECT_EQ(CommandLine::parse({"--screenshot", "shots", "--shots", "10,250,9"}, error)->shots,
              std::vector<int>({10, 250, 9}));
    for (const char* bad : {"", "0", "3,", ",3", "3,,4", "-1", "2;3", "1e3", "99999999999"}) {
        error.clear();
        EXPECT_FALSE(CommandLine::parse({"--shots", bad}, error)) << bad;
        EXPECT_NE(error.find("--shots"), std::string::npos) << bad << ": " << error;
    }
}

// A number an option does not take is refused with the numbers it does take; the ends of
// each range are taken.
TEST(CommandLineParseTest, ANumberOutOfRangeIsRefusedWithTheRangeTaken) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } refused[] = {
        {{"--every", "2147483648"}, "--every takes a whole number from 1 to 2147483647"},
        {{"--every", "0"}, "--every takes a whole number from 1 to 2147483647"},
        {{"--frames", "99999999999999999999"}, "--frames takes a whole number from 0 to 2147483647"},
        {{"--frames", "-1"}, "--frames takes a whole number from 0 to 2147483647"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0 to 18446744073709551615"},
        {{"--render-threads", "9"}, "--render-threads takes a whole number from 1 to 8"},
        {{"--shots", "1,2147483648"}, "--shots takes frame numbers from 1 to 2147483647 separated by commas"},
    };
    for (const auto& [arguments, expected] : refused) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(arguments, error)) << arguments[1];
        EXPECT_EQ(error, expected);
    }
    std::string error;
    const auto largest = CommandLine::parse({"--every", "2147483647", "--frames", "2147483647", "--seed",
                                             "18446744073709551615", "--shots", "2147483647", "--screenshot", "shots"},
                                            error);
    ASSERT_TRUE(largest) << error;
    EXPECT_EQ(largest->every, 2147483647);
    EXPECT_EQ(largest->frames, 2147483647);
    EXPECT_EQ(largest->seed, 18446744073709551615u);
    EXPECT_EQ(largest->shots, std::vector<int>({2147483647}));
    EXPECT_EQ(CommandLine::parse({"--frames", "0"}, error)->frames, 0);
}

// A value that would be set aside without a word is refused: an empty folder name, which
// would stand for the default folder, the frames to write when no folder is given to
// write them to, and a frame to write that the run never reaches. Given a folder, or
// frames within the run, the same options are taken.
TEST(CommandLineParseTest, AnOptionThatWouldBeSetAsideIsRefused) {
    using Arguments = std::vector<std::string>;
    const struct {
        Arguments refused;
        std::string error;
        Arguments taken;
    } cases[] = {
        {{"--app", ""}, "--app takes a folder", {"--app", "game"}},
        {{"--storage", ""}, "--storage takes a folder", {"--storage", "saves"}},
        {{"--screenshot", "", "--every", "5"},
         "--screenshot takes a folder",
         {"--screenshot", "shots", "--every", "5"}},
        {{"--every", "5"}, "--every needs --screenshot", {"--every", "5", "--screenshot", "shots"}},
        {{"--shots", "1,2"}, "--shots needs --screenshot", {"--screenshot", "shots", "--shots", "1,2"}},
        {{"--headless", "--shots", "3", "--every", "1"},
         "--every needs --screenshot",
         {"--headless", "--shots", "3", "--every", "1", "--screenshot", "shots"}},
        // A frame past the last is never reached; the first such frame is named.
        {{"--screenshot", "shots", "--shots", "5,20,30", "--frames", "10"},
         "--shots: frame 20 is past the last frame (--frames 10)",
         {"--screenshot", "shots", "--shots", "5,10", "--frames", "10"}},
        {{"--screenshot", "shots", "--shots", "1801"},
         "--shots: frame 1801 is past the last frame (--frames 1800)",
         {"--screenshot", "shots", "--shots", "1800"}},
    };
    for (const auto& [refused, expected, taken] : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(refused, error)) << expected;
        EXPECT_EQ(error, expected);
        error.clear();
        EXPECT_TRUE(CommandLine::parse(taken, error)) << expected << ": " << error;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
