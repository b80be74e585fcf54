/*
 * Changes the state of one balance entity and reads what its BalanceController does to the ball
 * entities in the same scene. The balance is the only entity with the behaviour, so whatever a
 * ball does comes from the balance's change. Both tests read the states straight after the
 * request, with no frame stepped between, and end by requiring that no error was captured.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using test_support::entityRecord;
using test_support::stateRecord;

class BalanceControllerTest : public test_support::BehaviourScene {
protected:
    static std::string balanced(const std::string& id) {
        return stateRecord(id, {{1, id + ",0,,,BalanceController,"}});
    }
    // A ball has neither IdleDark nor Swing, which is what makes those two requests end in Empty.
    static std::string ball(const std::string& name) {
        return entityRecord(name + ",0,0,0,Start", "",
                            {stateRecord("Start"), stateRecord("IdleLeft"), stateRecord("Empty")});
    }
    std::vector<std::string> ballStates() {
        std::vector<std::string> states;
        for (int id = 1; id <= 3; ++id) states.push_back(entity(id).getCurrentState());
        return states;
    }
};

TEST_F(BalanceControllerTest, IdleStatesReachTheBallsOtherStatesEmptyThemAndTheBalanceEntersWhatWasAsked) {
    build({entityRecord("Balance,0,0,0,Start", "",
                        {balanced("Start"), balanced("IdleLeft"), balanced("IdleDark"), balanced("Swing")}),
           ball("Ball1_CL"), ball("Ball2_CM"), ball("Ball3_CR")});
    struct Case {
        std::string request;
        std::string ballState;
    };
    for (const Case& c : std::vector<Case>{{"IdleLeft", "IdleLeft"}, {"IdleDark", "Empty"}, {"Swing", "Empty"}}) {
        // Without this reset the Empty left by IdleDark would satisfy the Swing case even if the
        // balls heard nothing.
        for (int id = 1; id <= 3; ++id) entity(id).changeState("Start");
        entity(0).changeState(c.request);
        EXPECT_EQ(entity(0).getCurrentState(), c.request);
        EXPECT_EQ(ballStates(), std::vector<std::string>(3, c.ballState)) << c.request;
    }
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(BalanceControllerTest, ABallTheSceneLacksIsSkippedAndEntityZeroIsLeftAlone) {
    // The lookup by name answers 0 for the missing first ball: the lamp must not hear it.
    build({entityRecord("Lamp,0,0,0,Start", "", {stateRecord("Start"), stateRecord("Empty")}), ball("Ball2_CM"),
           ball("Ball3_CR"), entityRecord("Balance,0,0,0,Start", "", {balanced("Start"), balanced("Swing")})});
    // The balance is entity 3 here. The lamp has an Empty state too, so a change sent to it by
    // mistake would show.
    entity(3).changeState("Swing");
    EXPECT_EQ(entity(0).getCurrentState(), "Start");
    EXPECT_EQ(entity(1).getCurrentState(), "Empty");
    EXPECT_EQ(entity(2).getCurrentState(), "Empty");
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
