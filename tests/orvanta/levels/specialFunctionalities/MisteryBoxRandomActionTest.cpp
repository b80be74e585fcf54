/*
 * Checks how a box entity rolls its attacks when it enters a state that names the behaviour class.
 * The fixture builds one box and keeps the data of its Closed state, whose listening records the
 * behaviour rewrites in place. The tests then move the box between states and read those records
 * again to see whether a new roll took place.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "platform/core/Random.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using test_support::entityRecord;
using test_support::stateRecord;

class MisteryBoxRandomActionTest : public test_support::BehaviourScene {
protected:
    void SetUp() override {
        BehaviourScene::SetUp();
        // Closed has the class and listens; Open names it too; Rest names none.
        const std::string listens = "0,Fallback,BoxFrightLeft,Touched/1,Fallback,BoxFrightRight,Touched/2,Rest,Other,T";
        // Records are split by "/", and the second field is the next state. The first two name a
        // fright event and start at Fallback, which the roll replaces; the third names Other, so
        // its Rest must survive.
        build({entityRecord("Box,0,0,0,Closed", "",
                            {stateRecord("Closed", {{1, "Closed,0,,,MisteryBoxRandomAction,"}, {7, listens}}),
                             stateRecord("Open", {{1, "Open,0,,,MisteryBoxRandomAction,"}}), stateRecord("Rest"),
                             stateRecord("Fallback")})});
        closed = entity(0).getCurrentStateData();
    }
    // The attacks the closed state's records answer with: "left|right|other".
    std::string rolled() const {
        std::string text;
        for (const auto& record : closed->eventsToListen()) text += record->nextState.value_or("") + "|";
        return text;
    }

    std::shared_ptr<orvanta::data::entity::StateData> closed;
};

TEST_F(MisteryBoxRandomActionTest, TheRollFillsOnlyTheFrightRecordsWithAnAttackOfTheirSide) {
    const auto& records = closed->eventsToListen();
    EXPECT_EQ(records[0]->nextState->rfind("AttackLeft", 0), 0u) << *records[0]->nextState;
    EXPECT_EQ(records[1]->nextState->rfind("AttackRight", 0), 0u) << *records[1]->nextState;
    EXPECT_EQ(records[2]->nextState, "Rest");
}

TEST_F(MisteryBoxRandomActionTest, ConsecutiveStatesKeepTheRollAndEveryEntryAfterAStateWithoutTheClassRollsAgain) {
    const std::string first = rolled();
    // Open names the class as well, so these twenty round trips must leave the first roll
    // untouched.
    std::set<std::string> seen{first};
    for (int i = 0; i < 20; ++i) {
        entity(0).changeState("Open");
        entity(0).changeState("Closed");
        EXPECT_EQ(rolled(), first) << "the box never left a state naming its class";
    }
    for (int i = 0; i < 40; ++i) {
        entity(0).changeState("Rest");
        entity(0).changeState("Closed");
        seen.insert(rolled());
    }
    // Rest names no class, so each return to Closed rolls anew; the first roll counts in the set
    // too, and four different results are enough.
    EXPECT_GT(seen.size(), 3u) << "nine pairs are possible; forty rolls show several";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
