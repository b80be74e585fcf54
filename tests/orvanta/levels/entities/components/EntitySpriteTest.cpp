/*
 * Puts an EntitySprite on a headless stage and follows library clips through being shown, played,
 * stopped and given up. A test calls the sprite, lets host.tick() run stage frames, and compares
 * the sprite's answers with the state of the clip and its nested clips. The library hands out one
 * shared clip per name, so the tests check both the start state after setAnimation and what
 * dispose leaves behind. They also pin down what an empty sprite answers.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/levels/entities/components/EntitySprite.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::entities::components::EntitySprite;
using platform::core::ErrorCapture;
using platform::display::MovieClip;
using platform::library::LibraryWriter;
using test_library::at;
using test_library::frameMarker;
using test_library::rectangle;
using test_library::symbol;

// Places another library symbol by class name, from frame 1 to lastFrame of the parent's timeline,
// at one fixed position. The instance name is what getChildByName finds later, so it must match
// the lookups in inner() and glow().
LibraryWriter::Child nested(std::string name, std::string className, int lastFrame, double x = 0, double y = 0) {
    LibraryWriter::Child child;
    child.kind = LibraryWriter::Child::Kind::Symbol;
    child.ref = std::move(className);
    child.name = std::move(name);
    child.placements = {at(1, lastFrame, x, y)};
    return child;
}

class EntitySpriteTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // es_inner has three frames inside a four-frame door, so the tests can tell a nested
        // clip's own last frame from its parent's. es_plain has neither Glow nor Hero and serves
        // as the clip without extras.
        loaded_ = test_library::loadPermanent(
            "entitysprite_test",
            {
                symbol("es_inner", 3, {frameMarker(3)}),
                symbol("es_glow", 4, {frameMarker(4)}),
                // A door: its own frames, a nested clip, a glow clip and a camera point
                // that moves on frame 3.
                symbol("es_door", 4,
                       {frameMarker(4), nested("inner", "es_inner", 4), nested("Glow", "es_glow", 4, -1, -1),
                        rectangle("Hero", 1, 1, 0x00000000, {at(1, 2, 12.7, -7.9), at(3, 4, 30.5, 5.2)})}),
                symbol("es_plain", 3, {frameMarker(3)}),
            });
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        host.stage().addChild(sprite);
    }
    void TearDown() override { sprite->dispose(); }

    static std::shared_ptr<MovieClip> child(const std::shared_ptr<MovieClip>& clip, const std::string& name) {
        // Gives null for a null clip and, through the cast, for a child that is no MovieClip.
        return clip ? std::dynamic_pointer_cast<MovieClip>(clip->getChildByName(name)) : nullptr;
    }
    std::shared_ptr<MovieClip> inner() const { return child(sprite->view(), "inner"); }
    std::shared_ptr<MovieClip> glow() const { return child(sprite->view(), "Glow"); }

    platform::host::HeadlessHost host;
    std::shared_ptr<EntitySprite> sprite = std::make_shared<EntitySprite>();

private:
    static inline bool loaded_ = false;
};

TEST_F(EntitySpriteTest, ShowsTheLibraryClipAtFrameOneStoppedWithItsNestedClips) {
    // The library hands out the same clip each time: one left running elsewhere.
    const auto clip = com::kovra::loader::AssetsLibrary::getInstance().getAsset("es_door", {});
    ASSERT_TRUE(clip);
    // Leaves both clips running away from frame 1, the door on 3 and the inner clip on 2, so that
    // the checks below pass only if setAnimation itself rewinds and stops them.
    clip->gotoAndPlay(3);
    child(clip, "inner")->gotoAndPlay(2);

    sprite->setAnimation("es_door");
    ASSERT_EQ(sprite->view(), clip);
    EXPECT_EQ(clip->parent(), sprite.get());
    EXPECT_TRUE(sprite->hasView());
    EXPECT_EQ(sprite->totalFrames(), 4);
    EXPECT_EQ(sprite->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(inner()->currentFrame(), 1);
    EXPECT_FALSE(inner()->isPlaying());

    // Three ticks would carry a running four-frame clip from frame 1 to frame 4.
    host.tick(3);
    EXPECT_EQ(sprite->currentFrame(), 1);
    EXPECT_EQ(inner()->currentFrame(), 1);
}

TEST_F(EntitySpriteTest, FrameOperationsMoveTheNestedClipsAlong) {
    sprite->setAnimation("es_door");
    ASSERT_TRUE(inner());
    sprite->play();
    host.tick();
    EXPECT_EQ(sprite->currentFrame(), 2);
    EXPECT_EQ(inner()->currentFrame(), 2);
    EXPECT_FALSE(sprite->isLastFrame());

    // The same frame number goes to the nested clip, which has only three frames: asked for 4, it
    // stops on 3.
    sprite->gotoAndStop(4);
    EXPECT_EQ(sprite->currentFrame(), 4);
    EXPECT_EQ(inner()->currentFrame(), 3);  // its own last frame
    EXPECT_TRUE(sprite->isLastFrame());
    host.tick();
    EXPECT_EQ(sprite->currentFrame(), 4);

    sprite->gotoAndPlay(2);
    EXPECT_TRUE(inner()->isPlaying());
    host.tick();
    EXPECT_EQ(sprite->currentFrame(), 3);
    EXPECT_EQ(inner()->currentFrame(), 3);

    sprite->stop();
    EXPECT_FALSE(sprite->view()->isPlaying());
    EXPECT_FALSE(inner()->isPlaying());
    sprite->play();
    EXPECT_TRUE(inner()->isPlaying());
    sprite->pause();
    EXPECT_FALSE(sprite->view()->isPlaying());
    EXPECT_FALSE(inner()->isPlaying());
    host.tick();
    EXPECT_EQ(sprite->currentFrame(), 3);
    sprite->update();  // the stage plays the clip, not the owner
    EXPECT_EQ(sprite->currentFrame(), 3);
}

TEST_F(EntitySpriteTest, TheGlowStartsHiddenAndPlaysFromTheClipsCurrentFrame) {
    sprite->setAnimation("es_door");
    ASSERT_TRUE(sprite->hasGlow());
    ASSERT_TRUE(glow());
    EXPECT_FALSE(glow()->visible());
    EXPECT_FALSE(glow()->isPlaying());

    // The glow takes frame 3 from the stopped clip and then runs on its own: a tick moves it to 4
    // while the sprite stays on 3.
    sprite->gotoAndStop(3);
    sprite->showGlow();
    EXPECT_TRUE(glow()->visible());
    EXPECT_EQ(glow()->currentFrame(), 3);
    EXPECT_TRUE(glow()->isPlaying());
    host.tick();
    EXPECT_EQ(glow()->currentFrame(), 4);
    EXPECT_EQ(sprite->currentFrame(), 3);

    sprite->hideGlow();
    EXPECT_FALSE(glow()->visible());
    EXPECT_FALSE(glow()->isPlaying());

    // Every jump and stop puts the glow out; playing on leaves it as it is.
    const std::vector<std::pair<const char*, void (*)(EntitySprite&)>> operations = {
        {"gotoAndStop", [](EntitySprite& s) { s.gotoAndStop(2); }},
        {"gotoAndPlay", [](EntitySprite& s) { s.gotoAndPlay(2); }},
        {"stop", [](EntitySprite& s) { s.stop(); }},
        {"pause", [](EntitySprite& s) { s.pause(); }},
    };
    for (const auto& [name, operation] : operations) {
        // Shown again each round, since the operation before has hidden it and the check would
        // otherwise hold without testing anything.
        sprite->showGlow();
        operation(*sprite);
        EXPECT_FALSE(glow()->visible()) << name;
    }
    sprite->showGlow();
    sprite->play();
    EXPECT_TRUE(glow()->visible());

    sprite->dispose();
    sprite->setAnimation("es_plain");
    EXPECT_FALSE(sprite->hasGlow());
    sprite->showGlow();
    sprite->hideGlow();
    EXPECT_EQ(sprite->view()->numChildren(), 1);
}

TEST_F(EntitySpriteTest, TheCameraPointIsTheHeroChildPlusTheSpritePositionTruncated) {
    sprite->setX(100);
    sprite->setY(50);
    sprite->setAnimation("es_door");
    EXPECT_TRUE(sprite->hasCamera());
    // 100 + 12.7 = 112.7 gives 112 and 50 - 7.9 = 42.1 gives 42. From frame 3 the Hero child
    // stands at 30.5, 5.2, so 130.5 gives 130 and 55.2 gives 55.
    EXPECT_EQ(sprite->cameraX(), 112);
    EXPECT_EQ(sprite->cameraY(), 42);
    sprite->gotoAndStop(3);
    EXPECT_EQ(sprite->cameraX(), 130);
    EXPECT_EQ(sprite->cameraY(), 55);

    // The integer part, towards zero.
    sprite->setX(-100.7);
    sprite->setY(-0.5);
    // The sum is cut, not each part. -100.7 + 30.5 = -70.2 gives -70, where rounding down would
    // give -71; -0.5 + 5.2 = 4.7 gives 4, where cutting first would give 0 + 5 = 5.
    EXPECT_EQ(sprite->cameraX(), -70);
    EXPECT_EQ(sprite->cameraY(), 4);

    sprite->dispose();
    sprite->setAnimation("es_plain");
    EXPECT_FALSE(sprite->hasCamera());
    // Without a Hero child the sprite's own position is cut: -100.7 to -100 and -0.5 to 0. That
    // position outlives dispose.
    EXPECT_EQ(sprite->cameraX(), -100);
    EXPECT_EQ(sprite->cameraY(), 0);
}

TEST_F(EntitySpriteTest, DisposeTakesTheClipOffBackAtFrameOneAndTheSpriteTakesAnother) {
    sprite->setAnimation("es_door");
    const auto clip = sprite->view();
    sprite->gotoAndPlay(3);
    const auto innerClip = inner();
    ASSERT_TRUE(clip && innerClip);

    sprite->dispose();
    EXPECT_EQ(sprite->view(), nullptr);
    EXPECT_EQ(sprite->numChildren(), 0);
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(innerClip->currentFrame(), 1);
    EXPECT_FALSE(innerClip->isPlaying());
    EXPECT_FALSE(sprite->hasView());
    EXPECT_FALSE(sprite->hasGlow());
    EXPECT_FALSE(sprite->hasCamera());
    EXPECT_EQ(sprite->totalFrames(), 0);
    // An empty sprite has zero frames yet is not on its last one; EntityViewComponent answers the
    // other way when it has no view.
    EXPECT_FALSE(sprite->isLastFrame());
    sprite->dispose();

    sprite->setAnimation("es_plain");
    EXPECT_EQ(sprite->numChildren(), 1);
    EXPECT_EQ(sprite->totalFrames(), 3);
}

TEST_F(EntitySpriteTest, AClipTheLibrariesLackIsReportedAndLeavesTheSpriteEmpty) {
    sprite->setAnimation("es_door");
    const auto shown = sprite->view();
    ASSERT_TRUE(shown);

    ErrorCapture errors;
    // A failed lookup still gives up the clip shown before, so the sprite ends empty instead of
    // keeping the old picture.
    sprite->setAnimation("es_nowhere");
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"no asset find MCes_nowhere"}));
    EXPECT_EQ(shown->parent(), nullptr);
    EXPECT_EQ(sprite->numChildren(), 0);
    EXPECT_EQ(sprite->view(), nullptr);
    EXPECT_FALSE(sprite->hasView());
    EXPECT_EQ(sprite->totalFrames(), 0);
    EXPECT_EQ(sprite->currentFrame(), 0);
    EXPECT_FALSE(sprite->isLastFrame());
    EXPECT_FALSE(sprite->hasGlow());
    EXPECT_FALSE(sprite->hasCamera());

    // On an empty sprite each of these does nothing and reports nothing; the count stays at the
    // one message from the failed lookup.
    sprite->play();
    sprite->gotoAndPlay(2);
    sprite->gotoAndStop(2);
    sprite->stop();
    sprite->showGlow();
    sprite->hideGlow();
    sprite->dispose();
    EXPECT_EQ(errors.messages().size(), 1U);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
