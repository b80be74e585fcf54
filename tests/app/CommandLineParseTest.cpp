#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::CommandLine;

TEST(CommandLineParseTest, ServicesAreLocalUnlessNoneIsAskedFor) {
    std::string error;
    EXPECT_EQ(CommandLine::parse({}, error)->services, "local");
    EXPECT_EQ(CommandLine::parse({"--services", "none"}, error)->services, "none");
    EXPECT_EQ(CommandLine::parse({"--services", "local"}, error)->services, "local");
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--services", "cloud"},
                                               std::vector<std::string>{"--services"}}) {
        error.clear();
        EXPECT_FALSE(CommandLine::parse(bad, error));
        EXPECT_NE(error.find("--services"), std::string::npos) << error;
    }
}
