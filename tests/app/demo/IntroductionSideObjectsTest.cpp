#include <string>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"
#include "orvanta/levels/entities/persistent/hero/HeroState.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/entities/persistent/hero/NoState.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::entities::persistent::hero::HeroState;

constexpr const char* INTRODUCTION = "introductionFlashback";
// The memory's look: the dress table's "Sunset".
constexpr int FLASHBACK_DRESS = 25;
enum Entity { COMPASS, SEA_CHEST, LOGBOOK };

// The introduction's scene from its files, entered straight from the start and played on
// the headless host with taps, the way a player meets its side objects.
class IntroductionSideObjectsTest : public test_support::PlaceFixture {
protected:
    IntroductionSideObjectsTest() : PlaceFixture("IntroductionSideObjects") { startIn(INTRODUCTION); }

    void tapInPlay(double x, double y) {
        const auto point = onStage(x, y);
        host().tap(point.x, point.y);
        tick();
    }
};

TEST_F(IntroductionSideObjectsTest, TheMemoryDressesTheHeroInItsFadedLook) {
    ASSERT_TRUE(enterScene(INTRODUCTION));
    EXPECT_EQ(hero().status(), FLASHBACK_DRESS);
    for (HeroState* state : {static_cast<HeroState*>(&hero().idleState()), static_cast<HeroState*>(&hero().noState()),
                             static_cast<HeroState*>(&hero().dontKnowState())}) {
        ASSERT_NE(state->heroView(), nullptr);
        EXPECT_EQ(state->heroView()->dressSuffix(), "_Sunset");
    }
    // The look shows: the scene's dressed parts stand in for the plain ones.
    for (const char* part : {"hero_head_Sunset", "hero_body_Sunset", "hero_arm_Sunset", "hero_leg_Sunset",
                             "hero_foot_Sunset", "hero_hand_Sunset"}) {
        EXPECT_NE(com::kovra::bitmap::BitmapLibrary::getInstance().getPart(part), nullptr) << part;
    }
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// The hero stops beside the barrel to take the compass, its bubble over his head: the
// barrel and the compass on it stand clear of him, in sight.
TEST_F(IntroductionSideObjectsTest, TheHeroTakesTheCompassFromBesideItsBarrel) {
    ASSERT_TRUE(enterScene(INTRODUCTION));
    tapInPlay(700, 600);
    ASSERT_TRUE(tickUntil([&] { return heroStands() && hero().currentEntity() == COMPASS; }));
    ASSERT_GE(entity(COMPASS).actionForBubble(), 0);
    const auto compass = entity(COMPASS).viewEntity().viewObject();
    ASSERT_NE(compass, nullptr);
    const auto heroBounds = hero().graphicalView().getBounds(&host().stage());
    const auto compassBounds = compass->getBounds(&host().stage());
    EXPECT_FALSE(heroBounds.intersects(compassBounds))
        << "the hero at " << heroBounds.x << ".." << heroBounds.x + heroBounds.width << " covers the compass at "
        << compassBounds.x << ".." << compassBounds.x + compassBounds.width;
    // Its bubble, over the hero's head, takes it: the scene completes.
    tapInPlay(700, 350);
    EXPECT_TRUE(tickUntil([&] { return scene()->isCompleted(); }));
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// The chest and the log offer only the hero's reactions: a tap on the bubble plays the
// reaction, the thing stays as it was and the hero stands again afterwards.
TEST_F(IntroductionSideObjectsTest, TheChestIsRefusedAndTheLogShruggedAt) {
    const struct {
        Entity entity;
        double x;
        std::string state;
        bool dontKnow;
    } cases[] = {{SEA_CHEST, 200, "Locked", false}, {LOGBOOK, 920, "Idle", true}};
    ASSERT_TRUE(enterScene(INTRODUCTION));
    for (const auto& c : cases) {
        SCOPED_TRACE(entity(c.entity).name());
        tapInPlay(c.x, 600);
        ASSERT_TRUE(tickUntil([&] { return heroStands() && hero().currentEntity() == c.entity; }));
        ASSERT_GE(entity(c.entity).actionForBubble(), 0);
        // The bubble stands 250 above the thing, over the hero's head.
        tapInPlay(c.x, 350);
        HeroState* reaction =
            c.dontKnow ? static_cast<HeroState*>(&hero().dontKnowState()) : static_cast<HeroState*>(&hero().noState());
        EXPECT_EQ(hero().currentState(), reaction);
        EXPECT_EQ(state(c.entity), c.state);
        ASSERT_TRUE(tickUntil([&] { return hero().currentState() == &hero().idleState(); }));
        EXPECT_EQ(state(c.entity), c.state);
        EXPECT_EQ(hero().currentEntity(), c.entity) << "the reaction ends where it began";
    }
    EXPECT_FALSE(scene()->isCompleted());
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
