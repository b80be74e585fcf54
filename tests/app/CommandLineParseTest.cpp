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
    EXPECT_EQ(CommandLine::parse({"--shots", "7"}, error)->shots, std::vector<int>({7}));
    EXPECT_EQ(CommandLine::parse({"--shots", "10,250,9"}, error)->shots, std::vector<int>({10, 250, 9}));
    for (const char* bad : {"", "0", "3,", ",3", "3,,4", "-1", "2;3", "1e3", "99999999999"}) {
        error.clear();
        EXPECT_FALSE(CommandLine::parse({"--shots", bad}, error)) << bad;
        EXPECT_NE(error.find("--shots"), std::string::npos) << bad << ": " << error;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
