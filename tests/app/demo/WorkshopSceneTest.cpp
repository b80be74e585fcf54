#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/shell/DeviceProfile.h"
#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::entities::components::EntityComposer;
using platform::host::TouchScript;

enum Workshop { WITCH = 0, RAY = 1, EYE = 2, BOX = 3, BALANCE = 6, BALL1 = 7, PLAY = 10, JUKEBOX = 11 };
constexpr double RAY_X = 420;
constexpr double RAY_Y = 450;
constexpr double EYE_HOME = 950;

// The workshop on the program's default device: the hero walks into the ray's window and
// out again, and presses the play button; each behaviour shows in what follows: the ray's
// FollowHeroRoomRay, the witch's CauldronWitch, the box's MisteryBoxRandomAction, the
// balance's BalanceController, the jukebox's MusicDisordered, the eye's EyeFollow and the
// play button's ButtonPlayAction.
class WorkshopSceneTest : public test_support::PlaceFixture {
protected:
    WorkshopSceneTest() : PlaceFixture("WorkshopScene") {
        useDevice(app::shell::DeviceProfile::defaultProfile());
        waitFrames = 900;
        // Straight into the workshop; the route lets go of the menu's music on the way, as
        // the workshop plays its own "music".
        startIn("workshop");
    }

    // A tap as a touch script line pair, played over the next frames.
    void tap(const platform::display::Point& point) {
        const std::string text = "1 " + std::to_string(point.x) + " " + std::to_string(point.y) + " begin\n2 " +
                                 std::to_string(point.x) + " " + std::to_string(point.y) + " end\n";
        std::string error;
        const auto taps = TouchScript::parse(text, error);
        ASSERT_TRUE(taps) << error;
        for (int step = 1; step <= 2; ++step) {
            host().tick();
            taps->send(step, host());
        }
    }
    // The floor x at which the ray's angle reads `degrees` for a hero standing at the
    // hero's present height.
    double floorXAtAngle(double degrees) const {
        const double dy = hero().y() - RAY_Y;
        return RAY_X + dy / std::tan((180 - degrees) * std::numbers::pi / 180);
    }
    bool inWindow(const platform::display::Point& point) {
        return point.x >= 0 && point.x < host().stage().stageWidth() && point.y >= 0 &&
               point.y < host().stage().stageHeight();
    }
    void walkTo(double x) {
        const auto point = onStage(x, 560);
        ASSERT_TRUE(inWindow(point)) << "room x " << x;
        tap(point);
        ASSERT_TRUE(tickUntil([&] { return hero().isWalking(); }, 5)) << "tap at room x " << x;
        ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    }
    void recordChanges() {
        for (const auto& composer : scene()->entitiesController()->entities()) {
            composer->hasEvent->add(
                [this, name = composer->name()](int, const std::string& type, const std::string& event) {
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

    std::vector<std::string> changes;
};

TEST_F(WorkshopSceneTest, TheRayStartsEveryChainWhileTheEyeFollowsAndThePlayButtonCompletesTheRoom) {
    ASSERT_TRUE(reachScene("workshop"));
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    recordChanges();
    const auto eyeView = [&] { return entity(EYE).viewEntity().viewObject()->x(); };
    ASSERT_TRUE(tickUntil([&] { return state(JUKEBOX) == "Idle"; }, 60)) << "the jukebox starts the music and rests";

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
    EXPECT_EQ(state(BALL1), "Empty") << "a swinging balance empties its balls";
    ASSERT_GE(beforeJump, 0) << ::testing::PrintToString(changes);
    const double length = music->length();
    const double expected = std::fmod(beforeJump + length / 2, length);
    EXPECT_LT(std::abs(std::remainder(music->currentPosition() - expected, length)), 400)
        << "from " << beforeJump << " of " << length << " to " << music->currentPosition();
    tickUntil([&] { return state(WITCH) == "AskEverything"; }, 30);
    tick(6);
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "workshop_ray_filling"));

    // Out of the window again.
    changes.clear();
    walkTo(floorXAtAngle(150));
    EXPECT_TRUE(changed("ray:NoFilling"));
    EXPECT_TRUE(changed("BoxFrightLeft:Sprung"));
    EXPECT_TRUE(changed("box:AttackLeft"));
    EXPECT_TRUE(tickUntil([&] { return state(BALL1) == "IdleLeft"; }, 60));
    const double heroX = hero().x();
    EXPECT_NEAR(eyeView(), EYE_HOME - std::abs(EYE_HOME - static_cast<int>(heroX)) / 70, 1e-9)
        << "the eye leans left towards the hero";

    // The play button completes the room.
    const auto bounds = entity(PLAY).viewEntity().viewObject()->getBounds(&host().stage());
    const platform::display::Point centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    ASSERT_TRUE(inWindow(centre)) << centre.x << "," << centre.y;
    tap(centre);
    EXPECT_TRUE(tickUntil([&] { return scene() == nullptr || scene()->isCompleted(); }, 60));
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
