/*
 * Checks how far EyeFollow shifts the picture of an entity standing at x 400. The tests set the
 * hero's x and walking flag directly, then let the build or a step run the update. The shift is
 * (heroX - 400) / 70.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "platform/display/DisplayObject.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using test_support::entityRecord;
using test_support::stateRecord;

class EyeFollowTest : public test_support::BehaviourScene {
protected:
    // Left to each test instead of SetUp, because the first update uses the hero's position at the
    // build.
    void buildEye() {
        build({entityRecord("Eye,400,120,0,Look", "",
                            {stateRecord("Look", {{1, "Look,0,,,EyeFollow,"}, {4, showsPad()}})})});
    }
    double viewX() { return entity(0).viewEntity().viewObject()->x(); }
};

TEST_F(EyeFollowTest, LeansASeventiethOfTheDistanceTowardsAWalkingHeroAndOnlyTheViewMoves) {
    scene.hero->heroX = 540;
    buildEye();
    EXPECT_DOUBLE_EQ(viewX(), 402) << "the first update computes even with the hero standing";
    struct Case {
        int heroX;
        double viewX;
    };
    scene.hero->walking = true;
    // For 260 the shift is -140 / 70 = -2, giving 398; for 1100 it is 700 / 70 = 10, giving 410.
    for (const Case& c : std::vector<Case>{{260, 398}, {400, 400}, {1100, 410}, {-300, 390}}) {
        scene.hero->heroX = c.heroX;
        scene.step();
        EXPECT_DOUBLE_EQ(viewX(), c.viewX) << c.heroX;
    }
    EXPECT_DOUBLE_EQ(entity(0).x(), 400);
}

TEST_F(EyeFollowTest, AStandingHeroLeavesTheEyeWhereItLastLooked) {
    scene.hero->heroX = 260;
    buildEye();
    scene.hero->heroX = 1100;
    // Following the hero to 1100 would give 410; 398 is still the look at 260.
    scene.step(3);
    EXPECT_DOUBLE_EQ(viewX(), 398);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
