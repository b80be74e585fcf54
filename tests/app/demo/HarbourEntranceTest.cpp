#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/demo/DemoRouteState.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {

using app::shell::DeviceProfile;
using app::shell::Pelagrin;
using com::kovra::view::ViewController;
using orvanta::levels::Level;
using orvanta::levels::entities::components::EntityComposer;

// A point of the play area a little above the quay, where a player taps to walk.
constexpr double QUAY_TAP = 560;

// The harbour place on a phone-sized window: how the hero comes into each scene and
// whether the view keeps what the player has to tap inside the window.
class HarbourEntranceTest : public ::testing::TestWithParam<const char*> {
protected:
    HarbourEntranceTest() {
        platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
        platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("HarbourEntrance"));
        std::string name = GetParam();
        std::replace(name.begin(), name.end(), '_', '-');
        const DeviceProfile* profile = DeviceProfile::find(name);
        if (profile == nullptr) profile = &DeviceProfile::defaultProfile();
        platform::core::DeviceInfo::Facts device;
        device.screenWidth = profile->width;
        device.screenHeight = profile->height;
        device.osDescription = profile->osDescription;
        platform::core::DeviceInfo::set(device);
        width = profile->width;
        height = profile->height;

        auto states = Pelagrin::gameStateTypes();
        const auto route = com::kovra::core::stateFactory<app::demo::DemoRouteState>();
        states.enterState = states.menuState = states.robotState = route;
        application = std::make_shared<Pelagrin>(states);
        host.stage().addChild(application);
    }
    ~HarbourEntranceTest() override {
        if (const auto state = application->currentGameState()) state->dispose();
        platform::core::DeviceInfo::reset();
    }

    std::shared_ptr<Level> scene() const { return std::dynamic_pointer_cast<Level>(application->currentGameState()); }
    EntityComposer& entity(int id) const {
        return *scene()->entitiesController()->entities().at(static_cast<std::size_t>(id));
    }
    const std::shared_ptr<orvanta::levels::entities::persistent::hero::Hero>& hero() const { return scene()->hero(); }
    bool tickUntil(const std::function<bool()>& condition, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            host.tick();
        }
        return condition();
    }
    bool enterScene(const std::string& name) {
        return tickUntil([&] { return scene() != nullptr && scene()->id() == name && scene()->isPlaying(); });
    }
    // Placed by the scene and standing still, ready for the next tap.
    bool heroStands() const {
        return hero()->currentGround() >= 0 && hero()->isHeroActive() && !hero()->isWalking();
    }
    // Where a point of the play area shows in the window, once the view has come to rest.
    platform::display::Point onScreen(double x, double y) {
        for (int i = 0; i < 60; ++i) host.tick();
        const auto& background = ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER);
        return background->localToGlobal(platform::display::Point(x, y));
    }
    bool inWindow(const platform::display::Point& point) const {
        return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
    }
    // Taps the quay at `x` as a player would, inside the window, and waits for the walk.
    void walkTo(double x) {
        const auto point = onScreen(x, QUAY_TAP);
        ASSERT_TRUE(inWindow(point)) << "quay x " << x << " shows at " << point.x << "," << point.y;
        host.tap(point.x, point.y);
        ASSERT_TRUE(tickUntil([&] { return hero()->isWalking(); }, 5));
        ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    }

    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost host;
    std::shared_ptr<Pelagrin> application;
    int width = 0;
    int height = 0;
};

enum Harbour { BOAT = 0, ARRIVAL = 10 };
enum Dock { DOCK_BOAT = 0 };

TEST_P(HarbourEntranceTest, TheHeroWalksIntoTheHarbourAndTheViewFollowsItToEveryPlaceItIsNeeded) {
    ASSERT_TRUE(enterScene("harbour"));
    EXPECT_EQ(hero()->currentGround(), -1) << "the entrance brings the hero in, not the fallback";
    EXPECT_EQ(entity(ARRIVAL).getCurrentState(), "Arrive");
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(entity(ARRIVAL).getCurrentState(), "Done");
    EXPECT_EQ(hero()->currentGround(), 0);
    EXPECT_EQ(hero()->x(), 1060);
    EXPECT_TRUE(inWindow(onScreen(hero()->x(), hero()->y() - 100)));

    // The keeper, the flagpole, the ladder's foot at the far right, and back to the shut
    // gate's side: each tap lies in view before the walk, and each walk ends with the hero
    // in view.
    for (const double x : {380.0, 900.0, 1215.0, 400.0, 290.0}) {
        walkTo(x);
        EXPECT_TRUE(inWindow(onScreen(hero()->x(), hero()->y() - 100))) << "hero at " << hero()->x();
        if (x == 1215.0) {
            EXPECT_TRUE(inWindow(onScreen(1250, 300))) << "the lever on the harbour wall";
        }
    }
    EXPECT_TRUE(inWindow(onScreen(110, QUAY_TAP))) << "the boat beyond the gate";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_P(HarbourEntranceTest, TheHeroComesAshoreFromTheBoatInTheDockAndBackInTheHarbour) {
    ASSERT_TRUE(enterScene("harbour"));
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    entity(BOAT).changeState("Board");

    ASSERT_TRUE(enterScene("harbourDock"));
    EXPECT_EQ(entity(DOCK_BOAT).getCurrentState(), "Docking");
    EXPECT_EQ(hero()->currentGround(), -1);
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(entity(DOCK_BOAT).getCurrentState(), "Arrived");
    EXPECT_EQ(hero()->x(), 380) << "beside the boat it came in";
    EXPECT_TRUE(inWindow(onScreen(hero()->x(), hero()->y() - 100)));
    walkTo(800);  // the chest
    walkTo(380);
    entity(DOCK_BOAT).changeState("Leave");

    ASSERT_TRUE(enterScene("harbour"));
    EXPECT_EQ(entity(BOAT).getCurrentState(), "Docking");
    EXPECT_EQ(entity(ARRIVAL).getCurrentState(), "Done") << "walked in once per visit of the place";
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(entity(BOAT).getCurrentState(), "Returned");
    EXPECT_EQ(hero()->x(), 175) << "beside the boat it came back in";
    EXPECT_TRUE(inWindow(onScreen(110, QUAY_TAP)));
    walkTo(900);  // the flagpole
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Devices, HarbourEntranceTest, ::testing::Values("default", "phone_x"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
