/*
 * Checks which state a witch entity enters on request and when she grants SpecialClassAll. The
 * choice of an ask is first tried alone through the static askFor; the other tests pick
 * ingredients into the level's inventory, request states and read the state and the reward.
 * AskSpecialClass is replaced by the ask for the missing ingredients, while GiveReward keeps its
 * name and grants on the way. A request made while the hero is still walking in is dropped, and
 * neither effect may come of it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "orvanta/levels/specialFunctionalities/CauldronWitch.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::specialFunctionalities::CauldronWitch;
using orvanta::levels::status::LevelStatus;
using test_support::entityRecord;
using test_support::stateRecord;

TEST(CauldronWitchAsk, AsksForWhatIsMissing) {
    struct Case {
        bool fairy, tooth, rose;
        std::string asked;
    };
    // Missing ingredients are named in the order rose, tooth, fairy: with only the fairy held the
    // answer is AskRoseTooth. AskRose stands twice, since it is also the answer when nothing is
    // missing.
    const std::vector<Case> cases{
        {true, true, true, "AskRose"},         {true, true, false, "AskRose"},
        {true, false, true, "AskTooth"},       {true, false, false, "AskRoseTooth"},
        {false, true, true, "AskFairy"},       {false, true, false, "AskRoseFairy"},
        {false, false, true, "AskToothFairy"}, {false, false, false, "AskEverything"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CauldronWitch::askFor(c.fairy, c.tooth, c.rose), c.asked) << c.fairy << c.tooth << c.rose;
    }
}

class CauldronWitchTest : public test_support::BehaviourScene {
protected:
    // The build goes through buildWitch so that a derived fixture can leave out a state before the
    // scene exists; by then the behaviour has already checked its states.
    void SetUp() override { buildWitch(""); }

    // The witch with every state but `lacking`.
    void buildWitch(const std::string& lacking) {
        BehaviourScene::SetUp();
        std::vector<std::string> states;
        for (const std::string id : {"Idle", "AskSpecialClass", "AskRose", "AskTooth", "AskRoseTooth", "AskFairy",
                                     "AskRoseFairy", "AskToothFairy", "AskEverything", "GiveReward", "Stir"}) {
            if (id != lacking) states.push_back(stateRecord(id, {{1, id + ",0,,,CauldronWitch,"}}));
        }
        // The hero walks in to stir.
        states.push_back(stateRecord("Approach", {{1, "Approach,0,320/0,,CauldronWitch,"}}));
        // The witch starts in Idle, so `lacking` must name some other state. The items are the
        // three ingredients and the reward, which the tests pick or ask about by these names.
        build({entityRecord("Witch,0,0,0,Idle", "", states)},
              R"(<item name="GotFairy" asset="f"/><item name="GotTooth" asset="t"/>)"
              R"(<item name="GotRose" asset="r"/><item name="SpecialClassAll" asset="s"/>)");
    }
    void pick(const std::string& item) { inventory().pickItem(orvanta::data::entity::StoredItemsData(item)); }
    orvanta::levels::status::InventoryStatus& inventory() { return *LevelStatus::getInstance().inventory; }
};

TEST_F(CauldronWitchTest, TheRequestBecomesWhatIsMissingAndOtherNamesPassUnchanged) {
    pick("GotTooth");
    // Held are no fairy, the tooth and no rose, which is the table's row for AskRoseFairy.
    entity(0).changeState("AskSpecialClass");
    EXPECT_EQ(entity(0).getCurrentState(), "AskRoseFairy");
    entity(0).changeState("Stir");
    EXPECT_EQ(entity(0).getCurrentState(), "Stir");
    EXPECT_FALSE(inventory().isPicked("SpecialClassAll"));
}

TEST_F(CauldronWitchTest, AGivingStateGrantsTheRewardOnlyWithExactlyTwoIngredients) {
    // The later requests come when GiveReward is already the current state, so the ingredients
    // must be counted on each request and not only on a change to a different state.
    entity(0).changeState("GiveReward");
    pick("GotFairy");
    entity(0).changeState("GiveReward");
    EXPECT_FALSE(inventory().isPicked("SpecialClassAll")) << "none, then one";
    pick("GotRose");
    entity(0).changeState("GiveReward");
    EXPECT_TRUE(inventory().isPicked("SpecialClassAll")) << "two";
    entity(0).changeState("GiveReward");
    EXPECT_TRUE(inventory().isPicked("SpecialClassAll")) << "a second grant changes nothing";
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CauldronWitchTest, ThreeIngredientsGrantNothing) {
    // Picked before the first request, because a reward granted at two ingredients would stay
    // picked and hide the upper limit.
    for (const char* item : {"GotFairy", "GotTooth", "GotRose"}) pick(item);
    entity(0).changeState("GiveReward");
    EXPECT_FALSE(inventory().isPicked("SpecialClassAll"));
    entity(0).changeState("AskSpecialClass");
    EXPECT_EQ(entity(0).getCurrentState(), "AskRose");
}

// The state change asked for during the walk is dropped: no reward may come of it.
TEST_F(CauldronWitchTest, AGivingRequestWhileTheHeroWalksInGrantsNothing) {
    entity(0).changeState("Approach");
    // If the walk were not pending here, the refusal below would prove nothing about a dropped
    // request.
    ASSERT_TRUE(entity(0).isChangingState());
    pick("GotFairy");
    pick("GotRose");
    entity(0).changeState("GiveReward");
    EXPECT_FALSE(inventory().isPicked("SpecialClassAll"));
    // Arrival finishes the walk into Approach. Ending there, and not in GiveReward, shows that the
    // earlier request was dropped and not queued; the same request made again then works.
    scene.hero->arrive();
    EXPECT_EQ(entity(0).getCurrentState(), "Approach");
    entity(0).changeState("GiveReward");
    EXPECT_TRUE(inventory().isPicked("SpecialClassAll")) << "arrived, the witch grants it";
}

class CauldronWitchLackingAnAskTest : public CauldronWitchTest {
protected:
    void SetUp() override { buildWitch("AskRose"); }
};

// She is built with the scene: an ask she lacks is told then, as one the scene plays
// without, and asking it later refuses it with no other word.
TEST_F(CauldronWitchLackingAnAskTest, IsToldAsTheSceneOpensAndRefusedWithoutAnotherWord) {
    // Read before any request, so this one notice can only come from building the scene.
    ASSERT_EQ(errors.notices().size(), 1u) << ::testing::PrintToString(errors.notices());
    EXPECT_NE(errors.notices().front().find("plays without its state AskRose"), std::string::npos);
    EXPECT_NE(errors.notices().front().find(
                  "(no state AskRose of the entity Witch, which its entity behaviour CauldronWitch needs)"),
              std::string::npos)
        << errors.notices().front();
    // Fairy and tooth leave only the rose missing, so AskSpecialClass turns into the very state
    // this witch lacks, and she stays in Idle.
    pick("GotFairy");
    pick("GotTooth");
    entity(0).changeState("AskSpecialClass");
    EXPECT_EQ(entity(0).getCurrentState(), "Idle");
    EXPECT_EQ(errors.notices().size(), 1u) << ::testing::PrintToString(errors.notices());
    // A missing ask does not count as damage that makes the scene unplayable.
    EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
