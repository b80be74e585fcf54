#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tools/sweep/RunVerdict.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using tools::sweep::ChildRun;
using tools::sweep::RunVerdict;
using tools::sweep::Verdict;

const std::vector<std::string> FILES = {"/tmp/run/app/levels/lava/lev"};
constexpr const char* TOLD =
    "pelagrin: the scene lava cannot be played: its level file /tmp/run/app/levels/lava/lev has a damaged record "
    "(no entity Snake, which its level behaviour LavaRoom needs)\n";

struct VerdictCase {
    const char* name;
    ChildRun::Outcome outcome;
    bool finished;
    Verdict verdict;
};

void PrintTo(const VerdictCase& verdictCase, std::ostream* out) { *out << verdictCase.name; }

ChildRun::Outcome ended(int status, std::string standardError) {
    return {.started = true, .status = status, .standardError = std::move(standardError)};
}

class RunVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

// A run tells the name taken out when a line names the file and the name, and it holds to
// the weight it tells: it ends as unplayable, or the game was finished all the same. A
// line about something else, or about the name in another file, is no telling.
TEST_P(RunVerdictTest, ClassifiesTheRunByWhatItSaidAndHowItEnded) {
    const VerdictCase& verdictCase = GetParam();
    EXPECT_EQ(RunVerdict::of(verdictCase.outcome, verdictCase.finished, FILES, "Snake"), verdictCase.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunVerdictTest,
    ::testing::Values(
        VerdictCase{"ToldAndUnplayable", ended(3, TOLD), false, Verdict::Told},
        VerdictCase{"ToldAndFinished", ended(0, TOLD), true, Verdict::Told},
        VerdictCase{"ToldByTheDamagedSpelling",
                    ended(3, "pelagrin: ... /tmp/run/app/levels/lava/lev has a damaged record (no entity SnakeX)\n"),
                    false, Verdict::Told},
        VerdictCase{"ToldAsPlayableButStuck", ended(0, TOLD), false, Verdict::ToldButStuck},
        VerdictCase{"Quiet", ended(0, ""), true, Verdict::Silent},
        VerdictCase{"AnotherName",
                    ended(3, "pelagrin: /tmp/run/app/levels/lava/lev has a damaged record (no Snakes)\n"), false,
                    Verdict::Silent},
        VerdictCase{"TheNameInAnotherFile",
                    ended(3,
                          "pelagrin: /tmp/run/app/levels/lava/lev2 has a damaged record (no entity Snake)\n"
                          "pelagrin: /tmp/run/app/levels/lava/lev/x has a damaged record (no entity Snake)\n"),
                    false, Verdict::Silent},
        VerdictCase{"TheFileAndTheNameOnTwoLines",
                    ended(3, "pelagrin: /tmp/run/app/levels/lava/lev cannot be read\npelagrin: no Snake\n"), false,
                    Verdict::Silent},
        VerdictCase{
            "KilledBySignal", {.started = true, .signal = SIGSEGV, .standardError = TOLD}, false, Verdict::Crash},
        VerdictCase{"SanitizerReport", ended(3, std::string(TOLD) + "x.cpp:3:1: runtime error: signed overflow\n"),
                    false, Verdict::Crash},
        VerdictCase{"StatusTheProgramNeverGives", ended(1, TOLD), false, Verdict::Crash},
        VerdictCase{"OutOfTime", {.started = true, .timedOut = true, .standardError = TOLD}, false, Verdict::Hang}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// Another file of the damaged game that refers to the name tells it too: a scene that
// meets a piece it shares with the damaged one first names its own level file.
TEST(RunVerdictTest, ALineNamingAnotherFileThatRefersToTheNameTells) {
    const std::string err =
        "pelagrin: the scene lava cannot be played: its level file /tmp/run/app/levels/lava/lev2 has a damaged "
        "record (entity Snake shows Snake_Sink, which no library holds)\n";
    std::vector<std::string> asked;
    const RunVerdict::RefersTo refersTo = [&asked](std::string_view path) {
        asked.emplace_back(path);
        return path == "/tmp/run/app/levels/lava/lev2";
    };
    EXPECT_TRUE(RunVerdict::tells(err, FILES, "Snake_Sink", refersTo));
    EXPECT_EQ(asked, (std::vector<std::string>{"/tmp/run/app/levels/lava/lev2"}));
    EXPECT_FALSE(RunVerdict::tells(err, FILES, "Snake_Sink", [](std::string_view) { return false; }));
    EXPECT_FALSE(RunVerdict::tells(err, FILES, "Snake_Appear", refersTo));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
