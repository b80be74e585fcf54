#include "playthrough/ScriptEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace PELAGRIN_TEST_FILE {

// The run reached the script's end only with every named target found, the game
// completed and the title shown at the end; anything short of it says what it lacked.
TEST(ScriptEndTest, OnlyARunThatFoundEveryTargetCompletedAndEndsOnTheTitleReachedTheEnd) {
    struct Case {
        playthrough::ScriptEnd end;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{0, true, "enter", "enter"}, "script: reached its end"},
        {{1, true, "enter", "enter"},
         "script: did not reach its end (1 named targets not found, the game completed, ending on \"enter\"): no "
         "goal is measured"},
        {{0, false, "enter", "enter"},
         "script: did not reach its end (0 named targets not found, the game not completed, ending on \"enter\"): "
         "no goal is measured"},
        {{0, true, "menu", "enter"},
         "script: did not reach its end (0 named targets not found, the game completed, ending on \"menu\"): no goal "
         "is measured"},
        {{0, true, "", "enter"},
         "script: did not reach its end (0 named targets not found, the game completed, ending on \"\"): no goal is "
         "measured"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.end.reached(), c.line == "script: reached its end") << c.line;
        EXPECT_EQ(c.end.line(), c.line);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
