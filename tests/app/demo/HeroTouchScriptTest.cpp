#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/HeroState.h"
#include "orvanta/levels/entities/persistent/hero/InsideState.h"
#include "platform/display/Sprite.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::view::ViewController;
using orvanta::levels::entities::persistent::hero::BubbleController;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::entities::persistent::hero::HeroState;
using platform::display::Point;
using platform::host::TouchScript;

constexpr int KEEPER = 2;
constexpr double KEEPER_LEFT = 435;
constexpr double KEEPER_RIGHT = 495;
// The frames of the script's touches.
constexpr int FLOOR_TAP = 90;
constexpr int BUBBLE_TAP = 250;
constexpr int FRAMES = 280;
// Once the talk has walked the hero in, before it ends.
constexpr int HIDDEN = 260;

// The harbour played from a touch script, the way a headless run plays it: each frame is
// ticked, then that frame's touches go out.
class HeroTouchScriptTest : public test_support::PlaceFixture {
protected:
    HeroTouchScriptTest() : PlaceFixture("HeroTouchScript") { startIn("harbour"); }

    std::string keeperState() const { return state(KEEPER); }
    // Where a stage point lands in a layer's space, the way the hero reads touches.
    static Point inLayer(int layerId, const Point& stagePoint) {
        return ViewController::getInstance()->layer(layerId)->globalToLocal(stagePoint);
    }
};

TEST_F(HeroTouchScriptTest, TheHeroWalksToTheKeeperAndItsBubbleStartsTheTalk) {
    std::string error;
    const auto script =
        TouchScript::load(std::filesystem::path(PELAGRIN_FIXTURES) / "touches" / "harbour-keeper.txt", error);
    ASSERT_TRUE(script) << error;
    const auto touchAt = [&](int frame) {
        for (const auto& touch : script->touches()) {
            if (touch.frame == frame) return Point(touch.x, touch.y);
        }
        ADD_FAILURE() << "the script has no touch at frame " << frame;
        return Point();
    };

    std::map<int, int> positions;
    int bubbleFrame = 0;
    // The script counts from the frame in which the place starts, after the start-up.
    for (int i = 0; i < 900 && scene() == nullptr; ++i) host().tick();
    ASSERT_NE(scene(), nullptr);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        if (frame > 1) host().tick();
        const auto harbour = scene();
        const bool playing = harbour != nullptr && harbour->isPlaying();
        // The script's fixed points still hit what they are meant for.
        if (frame == FLOOR_TAP) {
            ASSERT_TRUE(playing) << "the program starts in the harbour";
            const double x = inLayer(ViewController::BACKGROUND_LAYER, touchAt(frame)).x;
            EXPECT_TRUE(x > KEEPER_LEFT && x < KEEPER_RIGHT) << "the floor tap lands at x " << x;
        }
        if (frame == BUBBLE_TAP) {
            const auto& bubble = harbour->hero()->getBubbleController().view();
            const Point tap = inLayer(ViewController::GAMEPLAY_UI_LAYER, touchAt(frame));
            EXPECT_LT(Point::distance(tap, {bubble.x(), bubble.y()}), BubbleController::TOUCH_RADIUS);
        }
        script->send(frame, host());
        if (!playing) continue;

        Hero& hero = *harbour->hero();
        positions[frame] = hero.currentPosition();
        if (hero.getBubbleController().isShown() && hero.currentEntity() == KEEPER && bubbleFrame == 0) {
            bubbleFrame = frame;
            // The bubble stands in this frame's state; the next tick draws it.
            host().tick();
            script->send(++frame, host());
            positions[frame] = hero.currentPosition();
            EXPECT_TRUE(test_support::matchesGolden(host().frame(), "hero_bubble", 2, 16));
        }
        if (frame == BUBBLE_TAP - 1) {
            EXPECT_TRUE(hero.getBubbleController().isShown()) << "the bubble waits over the keeper after arrival";
            EXPECT_EQ(keeperState(), "Waiting");
        }
        if (frame == BUBBLE_TAP) {
            EXPECT_EQ(keeperState(), "Talking") << "the bubble's tap";
            EXPECT_FALSE(hero.getBubbleController().isShown());
            EXPECT_FALSE(hero.isHeroActive()) << "the keeper holds the hero while they talk";
        }
        if (frame == HIDDEN) {
            EXPECT_EQ(hero.currentState(), static_cast<HeroState*>(&hero.insideState())) << "in at the keeper's door";
            EXPECT_EQ(hero.graphicalView().numChildren(), 0) << "nothing of the hero is drawn";
        }
    }

    // Where the walk in left it until the tap, then 5 px a frame toward the keeper,
    // stopping at the tapped point inside the keeper's collider, beside him.
    EXPECT_EQ(positions.at(FLOOR_TAP), 1130);
    EXPECT_EQ(positions.at(FLOOR_TAP + 1), 1125);
    EXPECT_EQ(positions.at(FLOOR_TAP + 20), 1030);
    EXPECT_EQ(bubbleFrame, 217) << "the bubble comes with the first step into the collider";
    EXPECT_EQ(positions.at(bubbleFrame), 495);
    EXPECT_EQ(positions.at(226), 465);
    EXPECT_EQ(positions.at(BUBBLE_TAP - 1), 465) << "standing still at the keeper";
    // The talk walks the hero to its entry point, and it ends by itself.
    EXPECT_EQ(positions.at(FRAMES), 465);
    EXPECT_EQ(keeperState(), "Idle");
    EXPECT_TRUE(scene()->hero()->isHeroActive());
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
