/*
 * Checks which taps a monument level turns into a walk to the end of the hero's line, depending on
 * the hero's ground, the touched ground and the way a bridge entity faces. The fixture lays out
 * artificial ground lines, so that a touch height picks a ground by plain arithmetic. Each tap
 * presets a target and a touch, dispatches the hero's new-position signal, and reads back what the
 * listening floor made of both. The floor therefore has to exist before the tap, and the scene has
 * to be built before the floor.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/specialFunctionalities/LevelBehaviourScene.h"
#include "orvanta/levels/specialFunctionalities/MonumentFloor.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AmfValue.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::background::TerrainData;
using orvanta::levels::specialFunctionalities::MonumentFloor;
using platform::core::ErrorCapture;
using platform::io::AmfValue;
using test_support::entityRecord;
using test_support::LevelBehaviourScene;
using test_support::stateRecord;

// Grounds run from 0 to 18, which covers the highest ground in the cases below.
constexpr int LINES = 19;

// Ground line g runs flat at y = 100 g from x 0 to 20, so a touch at (10, 100 g) is
// nearest to line g.
AmfValue stackedLines() {
    auto lines = std::make_shared<AmfValue::Array>();
    auto types = std::make_shared<AmfValue::Array>();
    for (int g = 0; g < LINES; ++g) {
        auto points = std::make_shared<AmfValue::Dictionary>();
        for (int x = 0; x <= 20; ++x) {
            points->entries.emplace_back(AmfValue(x), AmfValue::anonymous({{"x", double(x)}, {"y", 100.0 * g}}));
        }
        lines->dense.emplace_back(points);
        types->dense.emplace_back(TerrainData::HORIZONTAL);
    }
    return AmfValue::anonymous({{"ground", AmfValue(lines)}, {"center", AmfValue(nullptr)}, {"type", AmfValue(types)}});
}

std::string bridge(const std::string& name, const std::string& state) {
    return entityRecord(name + ",0,0,0," + state, "", {stateRecord("IdleRight"), stateRecord("IdleLeft")});
}

class MonumentFloorTest : public ::testing::Test {
protected:
    // The terrain data is a shared singleton, so the destructor swaps the test lines for an empty
    // object, keeping them from later tests.
    MonumentFloorTest() { TerrainData::getInstance().setCurrentGroundData(stackedLines()); }
    ~MonumentFloorTest() override { TerrainData::getInstance().setCurrentGroundData(AmfValue::anonymous({})); }

    // A tap nearest to ground `touched` while the hero stands on `heroGround`; answers
    // the walk target and the remembered touch as "target x y".
    std::string tap(int heroGround, int touched) {
        auto& hero = *scene.hero;
        scene.placeHero(heroGround, 10, false);
        hero.groundCalculations().setLastTouch(10, 100 * touched);
        // 7 is a marker: an answer that starts with 7 and keeps the touch at x 10 means the floor
        // left the tap alone.
        hero.setTarget(7);
        hero.hasNewPosition.dispatch();
        const auto& touch = hero.groundCalculations().lastTouch();
        return std::to_string(hero.newPosition()) + " " + std::to_string(int(touch.x)) + " " +
               std::to_string(int(touch.y));
    }

    ErrorCapture errors;
    LevelBehaviourScene scene;
};

// From ground 11 to ground 6 the bridge decides: with IdleRight the target becomes 2000 and the
// touch height 2000, below the last line at 1800, while with IdleLeft the answer stays "7 10 600".
// Other redirects go to 0 or 2000 and move the touch x along but keep its height, as in "0 0
// 1100".
TEST_F(MonumentFloorTest, TapsThatCannotBeWalkedToSendTheHeroToTheEndOfItsLine) {
    struct Case {
        std::string bridgeState;
        int heroGround, touched;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"IdleRight", 11, 6, "2000 10 2000"},   {"IdleLeft", 11, 6, "7 10 600"},
        {"IdleRight", 15, 6, "2000 10 2000"},   {"IdleLeft", 10, 7, "2000 10 2000"},
        {"IdleRight", 18, 7, "7 10 700"},       {"IdleRight", 12, 6, "2000 10 2000"},
        {"IdleLeft", 14, 6, "2000 10 2000"},    {"IdleLeft", 16, 12, "2000 2000 1200"},
        {"IdleLeft", 7, 12, "7 10 1200"},       {"IdleRight", 13, 11, "0 0 1100"},
        {"IdleLeft", 13, 11, "7 10 1100"},      {"IdleRight", 6, 11, "0 0 1100"},
        {"IdleLeft", 17, 10, "2000 2000 1000"}, {"IdleLeft", 17, 9, "7 10 900"},
        {"IdleRight", 2, 6, "7 10 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bridgeState + " from " + std::to_string(c.heroGround) + " to " + std::to_string(c.touched));
        LevelBehaviourScene local;
        // Statue fills entity 0 with a fixed IdleLeft, so the IdleRight cases fail if the floor
        // reads the first entity instead of the bridge. The tap goes through the fixture's own
        // scene, which holds the same hero as this local one.
        local.build({bridge("Statue", "IdleLeft"), bridge("StairBridgeMB", c.bridgeState)});
        MonumentFloor floor;
        EXPECT_EQ(tap(c.heroGround, c.touched), c.expected);
        floor.dispose();
    }
}

TEST_F(MonumentFloorTest, WithoutABridgeTheBridgeRulesNeverHoldAndEntityZeroIsNotTakenForIt) {
    // Statue faces IdleRight, which would redirect 11 to 6 if it were taken for the bridge. The
    // tap from 12 to 6 is redirected even with no bridge in the level.
    scene.build({bridge("Statue", "IdleRight")});
    MonumentFloor floor;
    EXPECT_EQ(tap(11, 6), "7 10 600");
    EXPECT_EQ(tap(12, 6), "2000 10 2000");
}

TEST_F(MonumentFloorTest, DisposeRemovesOnlyItsOwnListener) {
    scene.build({bridge("StairBridgeMB", "IdleRight")});
    int heard = 0;
    const auto key = scene.hero->hasNewPosition.add([&heard] { ++heard; });
    {
        MonumentFloor floor;
        floor.dispose();
        // The tap from 12 to 6 would give "2000 10 2000" with a listening floor, so the marker 7
        // shows that the floor has let go. The counter still hears it, and hears the second tap
        // below, which makes two.
        EXPECT_EQ(tap(12, 6), "7 10 600");
    }
    {
        MonumentFloor undisposed;  // a floor freed without dispose lets go as well
    }
    EXPECT_EQ(tap(12, 6), "7 10 600");
    EXPECT_EQ(heard, 2);
    // The hero outlives this test while the listener refers to the local counter, so it has to be
    // removed before the counter goes out of scope.
    scene.hero->hasNewPosition.remove(key);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
