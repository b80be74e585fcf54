/*
 * Builds a small scene from text records and checks whether HeroEntrance::isUnderway finds a state
 * that is bringing the hero in. The cases vary the exit point in one state's header and the
 * completion actions that follow it. The answer is true when that state has an exit point and at
 * least one action that leads to a different state without needing an item.
 */
#include "orvanta/levels/HeroEntrance.h"

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using test_support::entityRecord;
using test_support::stateRecord;

struct EntranceCase {
    const char* what;
    // The header of the first state (its start delay keeps it from moving on while the
    // scene is built) and its completion actions.
    std::string header;
    std::string completion;
    bool underway;
};

// gtest finds this by the type's namespace, so it must stay beside EntranceCase; without it a
// failing parameter is printed as raw bytes.
void PrintTo(const EntranceCase& entrance, std::ostream* out) { *out << entrance.what; }

class HeroEntranceTest : public ::testing::TestWithParam<EntranceCase> {};

TEST_P(HeroEntranceTest, OnlyAStateThatPutsTheHeroAtItsExitAndMovesOnByItselfBringsItIn) {
    const EntranceCase& entrance = GetParam();
    test_support::SceneFixture scene;
    // Lamp is given neither header nor completion, so the answer hangs on Ferry's first state.
    scene.setLevel("pier",
                   {entityRecord("Lamp,300,0,0,Dark", "", {stateRecord("Dark"), stateRecord("Lit")}),
                    entityRecord("Ferry,100,0,0,Arrive", "",
                                 {stateRecord("Arrive", {{1, entrance.header}, {9, entrance.completion}}),
                                  stateRecord("Moored")})},
                   R"(<item name="ticket" asset="t"/>)");
    const auto controller = scene.build();
    EXPECT_EQ(orvanta::levels::HeroEntrance::isUnderway(*controller), entrance.underway) << entrance.what;
}

// Slashes part the actions of a completion; within one, the second field is the target state and
// the third the item needed. In the last case the first action needs ticket and the second needs
// nothing, hence true.
INSTANTIATE_TEST_SUITE_P(
    States, HeroEntranceTest,
    ::testing::Values(EntranceCase{"exit point, moves on by itself", "Arrive,0,,120/0/1,,5", "0,Moored,,0", true},
                      EntranceCase{"no exit point", "Arrive,0,,,,5", "0,Moored,,0", false},
                      EntranceCase{"exit point, waits for an item", "Arrive,0,,120/0/1,,5", "0,Moored,ticket,0", false},
                      EntranceCase{"exit point, never moves on", "Arrive,0,,120/0/1,,5", "", false},
                      EntranceCase{"exit point, moves on to itself", "Arrive,0,,120/0/1,,5", "0,Arrive,,0", false},
                      EntranceCase{"an item-free action after one that needs an item", "Arrive,0,,120/0/1,,5",
                                   "0,Moored,ticket,0/1,Moored,,0", true}),
    [](const ::testing::TestParamInfo<EntranceCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "no exit point" becomes
        // "no_exit_point". The cast matters because isalnum is undefined for negative char values.
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
