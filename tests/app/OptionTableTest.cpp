#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/OptionTable.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::CommandLine;
using app::OptionTable;

// What a tool that plays the game reads: two of the program's options, a switch of its
// own and a count without an option name.
struct Tool {
    CommandLine program;
    bool keep = false;
    std::int64_t frames = 100;
    OptionTable table;

    Tool() : table(CommandLine::optionTable(program).only({"--seed", "--device"})) {
        table.add({"--keep"}, "", OptionTable::set(keep));
        table.setPositional("FRAMES",
                            OptionTable::number<std::int64_t>(frames, 1, 1000000, "FRAMES is a whole number"));
    }
};

TEST(OptionTableTest, ATableOfSomeOfTheProgramsOptionsChecksTheirValuesAsTheProgramDoes) {
    Tool tool;
    std::string error;
    ASSERT_TRUE(tool.table.parse({"500", "--seed", "7", "--keep", "--device", "tablet"}, error)) << error;
    EXPECT_EQ(tool.frames, 500);
    EXPECT_EQ(tool.program.seed, 7u);
    EXPECT_TRUE(tool.program.seedGiven);
    EXPECT_EQ(tool.program.device, "tablet");
    EXPECT_TRUE(tool.keep);

    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } refused[] = {
        {{"--app", "folder"}, "unknown option --app"},  // the program's, not taken here
        {{"-5"}, "unknown option -5"},                  // an option's look is no count
        {{"0"}, "FRAMES is a whole number from 1 to 1000000"},
        {{"12x"}, "FRAMES is a whole number from 1 to 1000000"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--device", "toaster"}, "--device takes one of:"},
    };
    for (const auto& bad : refused) {
        Tool fresh;
        error.clear();
        EXPECT_FALSE(fresh.table.parse(bad.arguments, error)) << bad.arguments.front();
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << bad.arguments.front() << ": " << error;
    }
}

TEST(OptionTableTest, TheUsageLineListsTheRowsInOrderWrappedUnderTheFirstOption) {
    Tool tool;
    const std::string usage = tool.table.usage("tool", 70);
    // The program's rows keep the program's order; "usage: tool " is twelve characters,
    // and the later lines start under the first option.
    EXPECT_EQ(usage.rfind("usage: tool [--device phone|", 0), 0u) << usage;
    EXPECT_NE(usage.find("]\n" + std::string(12, ' ') + "[--seed N] [--keep] [FRAMES]\n"), std::string::npos) << usage;
    std::size_t start = 0;
    for (std::size_t end = usage.find('\n'); end != std::string::npos; end = usage.find('\n', start)) {
        EXPECT_LE(end - start, 70u) << usage;
        start = end + 1;
    }

    // The program's own usage names every option it parses.
    const std::string program = CommandLine::usage();
    for (const char* option : {"--app DIR", "--frames N", "--shots F,F...", "--services local|none", "--help"}) {
        EXPECT_NE(program.find(option), std::string::npos) << option;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
