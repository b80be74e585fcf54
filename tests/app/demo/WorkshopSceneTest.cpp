#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/DemoRouteState.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "support/GoldenImage.h"
#include "support/TestOutput.h"

namespace {

using app::shell::Pelagrin;
using com::kovra::view::ViewController;
using orvanta::levels::Level;
using orvanta::levels::entities::components::EntityComposer;
using platform::host::TouchScript;

enum Workshop { WITCH = 0, RAY = 1, EYE = 2, BOX = 3, BALANCE = 6, BALL1 = 7, PLAY = 10, JUKEBOX = 11 };
constexpr double RAY_X = 420;
constexpr double RAY_Y = 450;
constexpr double EYE_HOME = 950;

// The workshop on the program's default device: the hero walks into the ray's window and
// out again, and presses the play button; each behaviour shows in what follows.
class WorkshopSceneTest : public ::testing::Test {
protected:
    WorkshopSceneTest() {
        platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
        platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("WorkshopScene"));
        platform::core::DeviceInfo::Facts device;
        const auto& profile = app::shell::DeviceProfile::defaultProfile();
        device.screenWidth = profile.width;
        device.screenHeight = profile.height;
        device.osDescription = profile.osDescription;
        platform::core::DeviceInfo::set(device);

        auto states = Pelagrin::gameStateTypes();
        // Straight into the workshop; the route lets go of the menu's music on the way, as
        // the workshop plays its own "music".
        const com::kovra::core::GameStateFactory route = [](const std::string& name) {
            return std::make_shared<app::demo::DemoRouteState>(name, orvanta::levels::AppCommunicationHelper::LEVEL,
                                                               "workshop");
        };
        states.enterState = states.menuState = states.robotState = route;
        application = std::make_shared<Pelagrin>(states);
        host.stage().addChild(application);
    }
    ~WorkshopSceneTest() override {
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
    bool heroStands() const {
        return hero()->currentGround() >= 0 && hero()->isHeroActive() && !hero()->isWalking();
    }
    // Where a point of the room shows in the window now.
    platform::display::Point onScreen(double x, double y) const {
        const auto& background = ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER);
        return background->localToGlobal(platform::display::Point(x, y));
    }
    // A tap as a touch script line pair, played over the next frames.
    void tap(const platform::display::Point& point) {
        const std::string text = "1 " + std::to_string(point.x) + " " + std::to_string(point.y) + " begin\n2 " +
                                 std::to_string(point.x) + " " + std::to_string(point.y) + " end\n";
        std::string error;
        const auto script = TouchScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        for (int frame = 1; frame <= 2; ++frame) {
            host.tick();
            script->send(frame, host);
        }
    }
    // The floor x at which the ray's angle reads `degrees` for a hero standing at the
    // hero's present height.
    double floorXAtAngle(double degrees) const {
        const double dy = hero()->y() - RAY_Y;
        return RAY_X + dy / std::tan((180 - degrees) * std::numbers::pi / 180);
    }
    bool inWindow(const platform::display::Point& point) {
        return point.x >= 0 && point.x < host.stage().stageWidth() && point.y >= 0 &&
               point.y < host.stage().stageHeight();
    }
    void walkTo(double x) {
        const auto point = onScreen(x, 560);
        ASSERT_TRUE(inWindow(point)) << "room x " << x;
        tap(point);
        ASSERT_TRUE(tickUntil([&] { return hero()->isWalking(); }, 5)) << "tap at room x " << x;
        ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    }
    void recordChanges() {
        for (const auto& composer : scene()->entitiesController()->entities()) {
            composer->hasEvent->add([this, name = composer->name()](int, const std::string& type, const std::string& event) {
                if (type == EntityComposer::CHANGE_STATE_EVENT) changes.push_back(name + ":" + event);
                if (type == EntityComposer::CUSTOM_EVENT) changes.push_back(name + ":" + event);
            });
        }
    }
    bool changed(const std::string& text) const {
        for (const auto& change : changes) {
            if (change.rfind(text, 0) == 0) return true;
        }
        return false;
    }

    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost host;
    std::shared_ptr<Pelagrin> application;
    std::vector<std::string> changes;
};

TEST_F(WorkshopSceneTest, TheRayStartsEveryChainWhileTheEyeFollowsAndThePlayButtonCompletesTheRoom) {
    ASSERT_TRUE(tickUntil([&] { return scene() != nullptr && scene()->id() == "workshop" && scene()->isPlaying(); }));
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    recordChanges();
    const auto eyeView = [&] { return entity(EYE).viewEntity().viewObject()->x(); };
    ASSERT_TRUE(tickUntil([&] { return entity(JUKEBOX).getCurrentState() == "Idle"; }, 60))
        << "the jukebox starts the music and rests";

    const auto music = orvanta::sound::SoundTypesManager::getInstance()->getSoundById("music");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(tickUntil([&] { return music->currentPosition() > 0; }, 120)) << "the jukebox started the music";

    // The jukebox's jump: the music's position when the jump state is entered, before
    // the behaviour is built.
    double beforeJump = -1;
    entity(JUKEBOX).hasEvent->add([&](int, const std::string& type, const std::string& event) {
        if (type == EntityComposer::CHANGE_STATE_EVENT && event == "Jump") beforeJump = music->currentPosition();
    });

    // Into the window: the ray fills the room and every listener of it answers.
    walkTo(floorXAtAngle(160.4));
    EXPECT_TRUE(changed("ray:Filling"));
    EXPECT_TRUE(changed("witch:AskEverything")) << "the request rewritten from what is missing";
    EXPECT_FALSE(changed("witch:AskSpecialClass"));
    EXPECT_TRUE(changed("BoxFrightRight:Sprung"));
    EXPECT_TRUE(changed("box:AttackRight"));
    EXPECT_TRUE(changed("balance:Swing"));
    EXPECT_EQ(entity(BALL1).getCurrentState(), "Empty") << "a swinging balance empties its balls";
    ASSERT_GE(beforeJump, 0) << ::testing::PrintToString(changes);
    const double length = music->length();
    const double expected = std::fmod(beforeJump + length / 2, length);
    EXPECT_LT(std::abs(std::remainder(music->currentPosition() - expected, length)), 400)
        << "from " << beforeJump << " of " << length << " to " << music->currentPosition();
    tickUntil([&] { return entity(WITCH).getCurrentState() == "AskEverything"; }, 30);
    for (int i = 0; i < 6; ++i) host.tick();
    EXPECT_TRUE(test_support::matchesGolden(host.frame(), "workshop_ray_filling"));

    // Out of the window again.
    changes.clear();
    walkTo(floorXAtAngle(150));
    EXPECT_TRUE(changed("ray:NoFilling"));
    EXPECT_TRUE(changed("BoxFrightLeft:Sprung"));
    EXPECT_TRUE(changed("box:AttackLeft"));
    EXPECT_TRUE(tickUntil([&] { return entity(BALL1).getCurrentState() == "IdleLeft"; }, 60));
    const double heroX = hero()->x();
    EXPECT_NEAR(eyeView(), EYE_HOME - std::abs(EYE_HOME - static_cast<int>(heroX)) / 70, 1e-9)
        << "the eye leans left towards the hero";

    // The play button completes the room.
    const auto bounds = entity(PLAY).viewEntity().viewObject()->getBounds(&host.stage());
    const platform::display::Point centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    ASSERT_TRUE(inWindow(centre)) << centre.x << "," << centre.y;
    tap(centre);
    EXPECT_TRUE(tickUntil([&] { return scene() == nullptr || scene()->isCompleted(); }, 60));
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace
