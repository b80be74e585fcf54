/*
 * Moves a walking hero around a ray entity and checks the angle FollowHeroRoomRay derives from the
 * two positions. In Idle, crossing into or out of a narrow window of angles sends Filling or
 * NoFilling; in Dim the view turns but nothing is sent. standAt sets the hero, scene.step() runs
 * the update, and the events or the view's rotation are read after it.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "platform/display/DisplayObject.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::memory::ObjectPools;
using test_support::entityRecord;
using test_support::stateRecord;

// These repeat the position in the Ray record below and must change with it, or standAt would aim
// at the wrong angles.
constexpr double RAY_X = 500;
constexpr double RAY_Y = 300;

class FollowHeroRoomRayTest : public test_support::BehaviourScene {
protected:
    void SetUp() override {
        BehaviourScene::SetUp();
        scene.hero->walking = true;
        // Outside the window, so that the first step to 160 counts as entering it.
        standAt(100);
        const std::string ray = ",0,,,FollowHeroRoomRay,";
        build({entityRecord("Ray,500,300,0,Idle", "",
                            {stateRecord("Idle", {{1, "Idle" + ray}, {4, showsPad()}}),
                             stateRecord("Dim", {{1, "Dim" + ray}, {4, showsPad()}}), stateRecord("Off")})});
    }
    // Puts the hero where the ray's angle (the negated direction from the hero to the
    // ray) reads `degrees`.
    void standAt(double degrees) {
        const double a = -degrees * std::numbers::pi / 180;
        // Rounding moves the hero by at most half a pixel on each axis, which at a distance of
        // 2000 is about 0.02 degrees. That keeps 161.5 and 161.9 apart and fits the tolerance of
        // 0.05 used below.
        scene.hero->heroX = static_cast<int>(std::lround(RAY_X - std::cos(a) * 2000));
        scene.hero->heroY = static_cast<int>(std::lround(RAY_Y - std::sin(a) * 2000));
    }
    double rotation() { return entity(0).viewEntity().viewObject()->rotation(); }
};

TEST_F(FollowHeroRoomRayTest, ReportsEnteringAndLeavingTheWindowOnceEachWhileIdle) {
    struct Step {
        double at;
        std::vector<std::string> events;
    };
    const std::vector<Step> steps{
        {159.0, {}},
        {160.0, {"0:Custom:Filling"}},
        {161.5, {}},  // still inside
        {161.9, {"0:Custom:NoFilling"}},
        {175.0, {}},
        {159.3, {"0:Custom:Filling"}},
    };
    for (const Step& step : steps) {
        events.clear();
        standAt(step.at);
        scene.step();
        EXPECT_EQ(events, step.events) << step.at;
    }
}

TEST_F(FollowHeroRoomRayTest, TurnsInOtherStatesWithoutReportingAndKeepsItsFilling) {
    entity(0).changeState("Dim");
    events.clear();
    standAt(160);
    scene.step();
    EXPECT_TRUE(events.empty());
    // 160 + 90 = 250. The remainder removes whole turns, so a rotation stored as -110 passes as
    // well.
    EXPECT_NEAR(std::remainder(rotation() - 250, 360), 0, 0.05) << "the view turns to the angle + 90";
    scene.hero->walking = false;
    standAt(10);
    scene.step();
    EXPECT_NEAR(std::remainder(rotation() - 250, 360), 0, 0.05) << "a standing hero turns nothing";
}

TEST_F(FollowHeroRoomRayTest, GivesItsPointBackWhenItGoes) {
    entity(0).changeState("Off");
    EXPECT_FALSE(entity(0).hasDynamicClass);
    std::vector<std::shared_ptr<platform::display::Point>> all;
    // Borrowing the whole pool works only if the ray has returned its point; one still held would
    // leave the pool one short.
    for (int i = 0; i < ObjectPools::POINTS; ++i) all.push_back(ObjectPools::borrowPoint(0, 0));
    for (const auto& point : all) EXPECT_NE(point, nullptr);
    for (auto& point : all) ObjectPools::returnPoint(point);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
