#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/shell/DeviceProfile.h"
#include "platform/display/Point.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::DeviceProfile;

// A point of the play area a little above the quay, where a player taps to walk.
constexpr double QUAY_TAP = 560;

// The harbour place on a phone-sized window: how the hero comes into each scene and
// whether the view keeps what the player has to tap inside the window.
class HarbourEntranceTest : public test_support::PlaceFixture, public ::testing::WithParamInterface<const char*> {
protected:
    HarbourEntranceTest() : PlaceFixture("HarbourEntrance") {
        std::string name = GetParam();
        std::replace(name.begin(), name.end(), '_', '-');
        const DeviceProfile* profile = DeviceProfile::find(name);
        if (profile == nullptr) profile = &DeviceProfile::defaultProfile();
        useDevice(*profile);
        width = profile->width;
        height = profile->height;
        waitFrames = 900;
        startIn("harbour");
    }

    // Where a point of the play area shows in the window, once the view has come to rest.
    platform::display::Point onScreen(double x, double y) {
        tick(60);
        return onStage(x, y);
    }
    bool inWindow(const platform::display::Point& point) const {
        return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
    }
    // Taps the quay at `x` as a player would, inside the window, and waits for the walk.
    void walkTo(double x) {
        const auto point = onScreen(x, QUAY_TAP);
        ASSERT_TRUE(inWindow(point)) << "quay x " << x << " shows at " << point.x << "," << point.y;
        host().tap(point.x, point.y);
        ASSERT_TRUE(tickUntil([&] { return hero().isWalking(); }, 5));
        ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    }

    int width = 0;
    int height = 0;
};

enum Harbour { BOAT = 0, ARRIVAL = 10 };
enum Dock { DOCK_BOAT = 0 };

TEST_P(HarbourEntranceTest, TheHeroWalksIntoTheHarbourAndTheViewFollowsItToEveryPlaceItIsNeeded) {
    ASSERT_TRUE(reachScene("harbour"));
    EXPECT_EQ(hero().currentGround(), -1) << "hidden until the arrival's exit point places it";
    EXPECT_EQ(state(ARRIVAL), "Arrive");
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(state(ARRIVAL), "Done");
    EXPECT_EQ(hero().currentGround(), 0);
    EXPECT_EQ(hero().x(), 1130);
    EXPECT_TRUE(inWindow(onScreen(hero().x(), hero().y() - 100)));

    // The keeper, the flagpole, the ladder's foot at the far right, and back to the shut
    // gate's side: each tap lies in view before the walk, and each walk ends with the hero
    // in view.
    for (const double x : {380.0, 900.0, 1065.0, 400.0, 350.0}) {
        walkTo(x);
        EXPECT_TRUE(inWindow(onScreen(hero().x(), hero().y() - 100))) << "hero at " << hero().x();
        if (x == 1065.0) {
            EXPECT_TRUE(inWindow(onScreen(1100, 300))) << "the lever on the harbour wall";
        }
    }
    EXPECT_TRUE(inWindow(onScreen(170, QUAY_TAP))) << "the boat beyond the gate";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_P(HarbourEntranceTest, TheHeroComesAshoreFromTheBoatInTheDockAndBackInTheHarbour) {
    ASSERT_TRUE(reachScene("harbour"));
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    entity(BOAT).changeState("Board");

    ASSERT_TRUE(reachScene("harbourDock"));
    EXPECT_EQ(state(DOCK_BOAT), "Docking");
    EXPECT_EQ(hero().currentGround(), -1);
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(state(DOCK_BOAT), "Arrived");
    EXPECT_EQ(hero().x(), 380) << "beside the boat it came in";
    EXPECT_TRUE(inWindow(onScreen(hero().x(), hero().y() - 100)));
    walkTo(800);  // the chest
    walkTo(380);
    entity(DOCK_BOAT).changeState("Leave");

    ASSERT_TRUE(reachScene("harbour"));
    EXPECT_EQ(state(BOAT), "Docking");
    EXPECT_EQ(state(ARRIVAL), "Done") << "walked in once per visit of the place";
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(state(BOAT), "Returned");
    EXPECT_EQ(hero().x(), 240) << "beside the boat it came back in";
    EXPECT_TRUE(inWindow(onScreen(170, QUAY_TAP)));
    walkTo(900);  // the flagpole
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Devices, HarbourEntranceTest, ::testing::Values("default", "phone_x"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
