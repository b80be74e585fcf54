/*
 * Drives an animation player through its public calls and checks which image ends up on screen.
 * The fixture describes six small symbols in code, caches them in the shared BitmapLibrary at a
 * zoom of 2, and empties the level scope after each test. A player takes its record from that
 * library by name, so the order is load, cache, then setAnimation. In the walking and final
 * symbols the drawn marker moves with the frame, which lets a test read the frame from the
 * bitmap's position and compare it with the player's own count.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/IView.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::AnimatedBitmap;
using com::kovra::bitmap::AnimatedBitmapData;
using com::kovra::bitmap::BitmapFrame;
using com::kovra::bitmap::BitmapLibrary;
using com::kovra::bitmap::IView;
using com::kovra::memory::ObjectPools;
using platform::core::ErrorCapture;
using platform::display::Bitmap;
using platform::display::BitmapData;
using test_library::at;
using test_library::frameMarker;
using test_library::rectangle;
using test_library::symbol;

// A power of two, so 1 / ZOOM is exactly 0.5 and the scale can be compared with EXPECT_EQ.
constexpr double ZOOM = 2;
const std::vector<std::string> ANIMATIONS = {"ab_walk", "ab_still", "ab_glow", "ab_hero", "ab_glow_hero", "ab_final"};

// Counts the frames the player shows, through its drawing hook.
class CountingBitmap : public AnimatedBitmap {
public:
    int draws = 0;

protected:
    // The base call must stay: without it the draws would be counted but no image would reach the
    // screen.
    void drawBitmapFrame(const BitmapFrame& bitmapFrame) override {
        ++draws;
        AnimatedBitmap::drawBitmapFrame(bitmapFrame);
    }
};

std::shared_ptr<Bitmap> shownBitmap(const AnimatedBitmap& view) {
    // Null stands for nothing shown, both when the player has no child and when its first child is
    // not a Bitmap.
    if (view.numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<Bitmap>(view.getChildAt(0));
}

// The frame of an "ab_walk" or "ab_final" image on screen, read from where it stands.
int shownFrame(const AnimatedBitmap& view) {
    const auto bitmap = shownBitmap(view);
    // The marker of frame n stands about 10n pixels from the origin, and the integer division
    // drops what is left over: an x of 30 gives 3. Zero means that no bitmap is shown, since
    // frames count from 1.
    return bitmap ? static_cast<int>(bitmap->x()) / 10 : 0;
}

class AnimatedBitmapTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // Labels are given as a frame and a text, and at() takes the first and last frame a shape
        // stands on, then its offset. The children named Glow and Hero are what give a symbol its
        // glow images and its camera point.
        loaded_ = test_library::loadPermanent(
            "animatedbitmap_test",
            {
                symbol("ab_walk", 5, {frameMarker(5)}, {{2, "step_left"}}),
                symbol("ab_still", 1, {rectangle("", 6, 6, 0xFF2255DD, {at(1, 1)})}),
                symbol("ab_glow", 2,
                       {rectangle("body", 6, 6, 0xFF2255DD, {at(1, 2)}),
                        rectangle("Glow", 8, 8, 0xFFFF0000, {at(1, 2, -1, -1)})}),
                symbol("ab_hero", 2,
                       {rectangle("body", 6, 6, 0xFF2255DD, {at(1, 2)}),
                        rectangle("Hero", 1, 1, 0x00000000, {at(1, 1, -12, 7.9), at(2, 2, -12.9, -7.9)})}),
                symbol("ab_glow_hero", 2,
                       {rectangle("body", 6, 6, 0xFF2255DD, {at(1, 2)}),
                        rectangle("Glow", 8, 8, 0xFFFF0000, {at(1, 2, -1, -1)}),
                        rectangle("Hero", 1, 1, 0x00000000, {at(1, 1, -12, 7.9), at(2, 2, 5, -7.9)})}),
                symbol("ab_final", 6, {frameMarker(6)}, {{3, "final"}}),
            });
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        ObjectPools::init();
        BitmapLibrary::getInstance().addLevelAnimations(ANIMATIONS, {}, ZOOM);
    }
    // The library outlives a test, so records left in it would be found by the next one, and a
    // name already cached is not drawn again. The view member is destroyed after this, so a test
    // may end with the view still showing an image.
    void TearDown() override { BitmapLibrary::getInstance().clearAllLevelAnimations(); }

    std::shared_ptr<AnimatedBitmap> view = std::make_shared<AnimatedBitmap>();

private:
    static inline bool loaded_ = false;
};

TEST_F(AnimatedBitmapTest, ShowsFrameOneStoppedThenStepsOneFramePerUpdateAndLoops) {
    view->setAnimation("ab_walk");
    EXPECT_EQ(view->totalFrames(), 5);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_EQ(shownFrame(*view), 1);
    EXPECT_EQ(view->dataZoom(), ZOOM);
    ASSERT_EQ(view->numChildren(), 1);
    // The image is drawn at twice its size, so the bitmap is shown at half scale to come out at
    // the symbol's own size.
    EXPECT_EQ(shownBitmap(*view)->scaleX(), 1 / ZOOM);
    EXPECT_FALSE(shownBitmap(*view)->smoothing());

    view->update();
    EXPECT_EQ(view->currentFrame(), 1);

    view->play();
    std::vector<int> frames;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        view->update();
        frames.push_back(view->currentFrame());
        shown.push_back(shownFrame(*view));
    }
    // Five updates on five frames pass the end once: after 5 comes 1. Comparing the shown images
    // too catches a count that moves on while the picture stays behind.
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 1}));
    EXPECT_EQ(shown, frames);
}

TEST_F(AnimatedBitmapTest, StopAndPauseKeepTheFrameAndPlayGoesOnFromIt) {
    view->setAnimation("ab_walk");
    view->play();
    view->update();
    view->update();
    view->stop();
    view->update();
    EXPECT_EQ(view->currentFrame(), 3);
    view->play();
    view->update();
    EXPECT_EQ(view->currentFrame(), 4);
    view->pause();
    view->update();
    EXPECT_EQ(view->currentFrame(), 4);
    view->play();
    view->update();
    EXPECT_EQ(view->currentFrame(), 5);
    EXPECT_TRUE(view->isLastFrame());
}

TEST_F(AnimatedBitmapTest, GotoShowsTheFrameAndFramesPastTheEndShowFrameOne) {
    view->setAnimation("ab_walk");
    view->gotoAndStop(3);
    EXPECT_EQ(view->currentFrame(), 3);
    EXPECT_EQ(shownFrame(*view), 3);

    // Frame 7 of 5 goes to frame 1; it does not wrap round, which would give 2.
    view->gotoAndStop(7);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_EQ(shownFrame(*view), 1);

    view->gotoAndPlay(5);
    EXPECT_EQ(shownFrame(*view), 5);
    EXPECT_TRUE(view->isLastFrame());
    view->update();
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_EQ(shownFrame(*view), 1);

    view->gotoAndStop(4);
    view->update();
    EXPECT_EQ(view->currentFrame(), 4);
}

TEST_F(AnimatedBitmapTest, FrameNumbersBelowOneAreReportedAndShowFrameOne) {
    view->setAnimation("ab_walk");
    view->gotoAndStop(3);
    ErrorCapture errors;
    view->gotoAndStop(0);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"frame 0 out of range on AnimatedBitmap: ab_walk"});
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_EQ(shownFrame(*view), 1);

    errors.clear();
    view->gotoAndPlay(-2);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"frame -2 out of range on AnimatedBitmap: ab_walk"});
    EXPECT_EQ(view->currentFrame(), 1);
    // The bad number is replaced by 1 but the play part still holds, so one update leads to frame
    // 2.
    view->update();
    EXPECT_EQ(view->currentFrame(), 2);
}

TEST_F(AnimatedBitmapTest, AOneFrameAnimationNeverRedrawsOnUpdate) {
    auto counting = std::make_shared<CountingBitmap>();
    counting->setAnimation("ab_still");
    EXPECT_EQ(counting->draws, 1);
    counting->play();
    // play draws the current frame once more, even with a single frame; the updates after it add
    // no draw.
    EXPECT_EQ(counting->draws, 2);
    for (int i = 0; i < 3; ++i) counting->update();
    EXPECT_EQ(counting->draws, 2);
    EXPECT_TRUE(counting->isLastFrame());
    EXPECT_EQ(counting->currentFrame(), 1);
}

TEST_F(AnimatedBitmapTest, GlowSwapsToTheGlowImageOfTheSameFrame) {
    const auto record = BitmapLibrary::getInstance().getAnimation("ab_glow");
    ASSERT_TRUE(record);
    view->setAnimation("ab_glow");
    EXPECT_TRUE(view->hasGlow());
    view->gotoAndStop(2);
    // frames is indexed from 0 and holds image numbers, so entry 1 belongs to frame 2. The same
    // number picks the plain and the glowing image.
    const int image = record->frames[1];

    view->showGlow();
    EXPECT_EQ(view->currentFrame(), 2);
    EXPECT_EQ(shownBitmap(*view)->bitmapData(), record->glowFrames[static_cast<std::size_t>(image)]->bitmapData);
    view->hideGlow();
    EXPECT_EQ(shownBitmap(*view)->bitmapData(), record->bitmapFrame[static_cast<std::size_t>(image)]->bitmapData);

    // A new animation starts without glow.
    view->showGlow();
    view->dispose();
    view->setAnimation("ab_glow");
    EXPECT_EQ(shownBitmap(*view)->bitmapData(), record->bitmapFrame[0]->bitmapData);
}

TEST_F(AnimatedBitmapTest, CameraPointOfTheShownFrameInTheLayer) {
    view->setAnimation("ab_hero");
    EXPECT_TRUE(view->hasCamera());
    // Driven as an entity view.
    IView& entityView = *view;
    entityView.setX(100);
    entityView.setY(10);
    EXPECT_EQ(view->x(), 100);
    // The offset of Hero loses its fraction toward zero before it is added: x is 100 - 12 = 88,
    // and 7.9 becomes 7, giving y 10 + 7 = 17.
    EXPECT_EQ(entityView.cameraX(), 88);
    EXPECT_EQ(entityView.cameraY(), 17);
    entityView.setX(100.75);
    EXPECT_EQ(entityView.cameraX(), 88);

    entityView.gotoAndStop(2);
    // Frame 2 has Hero at -12.9 and -7.9, which become -12 and -7: 100.75 - 12 is 88.75, cut to
    // 88, and 10 - 7 is 3. Rounding the offsets down instead would give 87 and 2.
    EXPECT_EQ(entityView.cameraX(), 88);
    EXPECT_EQ(entityView.cameraY(), 3);

    entityView.setRotation(45);
    EXPECT_DOUBLE_EQ(view->rotation(), 45);

    view->dispose();
    view->setAnimation("ab_walk");
    EXPECT_FALSE(view->hasCamera());
}

// A camera following the entity must not jump when the entity starts or stops glowing.
TEST_F(AnimatedBitmapTest, TheGlowLeavesTheCameraPointWhereTheFrameHasIt) {
    view->setAnimation("ab_glow_hero");
    ASSERT_TRUE(view->hasGlow());
    ASSERT_TRUE(view->hasCamera());
    view->setX(100);
    view->setY(10);
    for (int frame = 1; frame <= 2; ++frame) {
        view->gotoAndStop(frame);
        view->hideGlow();
        const int x = view->cameraX();
        const int y = view->cameraY();
        view->showGlow();
        EXPECT_EQ(view->cameraX(), x) << "frame " << frame;
        EXPECT_EQ(view->cameraY(), y) << "frame " << frame;
    }
    // The glow stays on while the frames change.
    view->gotoAndStop(1);
    EXPECT_EQ(view->cameraX(), 88);
    EXPECT_EQ(view->cameraY(), 17);
    view->gotoAndStop(2);
    EXPECT_EQ(view->cameraX(), 105);
    EXPECT_EQ(view->cameraY(), 3);
}

TEST_F(AnimatedBitmapTest, FramesAfterFinalShowTheReusedImages) {
    view->setAnimation("ab_final");
    EXPECT_EQ(view->totalFrames(), 6);
    view->play();
    std::vector<int> shown = {shownFrame(*view)};
    for (int i = 0; i < 5; ++i) {
        view->update();
        shown.push_back(shownFrame(*view));
    }
    // The label final stands on frame 3, so frames 4 to 6 show images 1 to 3 again; the frame
    // count itself goes on to 6.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_TRUE(view->isLastFrame());
}

TEST_F(AnimatedBitmapTest, LabelOnlyWhereOneStarts) {
    view->setAnimation("ab_walk");
    EXPECT_EQ(view->label(), std::nullopt);
    view->gotoAndStop(2);
    // The symbol's label is step_left; the part from the underscore on is left out.
    EXPECT_EQ(view->label(), "step");
    view->gotoAndStop(3);
    EXPECT_EQ(view->label(), std::nullopt);
}

TEST_F(AnimatedBitmapTest, AMissingAnimationIsReportedAndNothingIsShown) {
    ErrorCapture errors;
    view->setAnimation("ab_nothing");
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"null animatedBitmapData: ab_nothing"});
    EXPECT_EQ(view->numChildren(), 0);

    errors.clear();
    view->play();
    view->gotoAndStop(2);
    view->update();
    view->showGlow();
    // Four calls give three reports, so one of them passes over the missing record in silence.
    EXPECT_EQ(errors.messages(), std::vector<std::string>(3, "missing AnimatedBitmap: ab_nothing"));
    EXPECT_FALSE(view->hasGlow());
    EXPECT_FALSE(view->hasCamera());
    EXPECT_EQ(view->label(), std::nullopt);
    EXPECT_EQ(view->numChildren(), 0);

    errors.clear();
    auto fresh = std::make_shared<AnimatedBitmap>();
    fresh->gotoAndStop(1);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"missing AnimatedBitmap: "});
}

TEST_F(AnimatedBitmapTest, DisposeEmptiesThePlayerForAnotherAnimation) {
    view->setAnimation("ab_walk");
    view->play();
    const auto oldBitmap = shownBitmap(*view);
    view->dispose();
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_FALSE(oldBitmap->bitmapData());
    EXPECT_TRUE(BitmapLibrary::getInstance().hasAnimation("ab_walk"));

    view->setAnimation("ab_still");
    EXPECT_EQ(view->numChildren(), 1);
    EXPECT_EQ(view->totalFrames(), 1);
    EXPECT_EQ(view->currentFrame(), 1);
    view->update();
    EXPECT_TRUE(shownBitmap(*view)->bitmapData());
}

// A released scope must not take the pixels from a view that still shows them; they go
// when the view lets go.
TEST_F(AnimatedBitmapTest, AClearedScopeLeavesTheViewsImagesUntilTheViewLetsGo) {
    auto& library = BitmapLibrary::getInstance();
    // Weak pointers watch the record and the pixels without keeping them alive, or the expiry
    // checks at the end would never pass.
    std::weak_ptr<AnimatedBitmapData> record = library.getAnimation("ab_walk");
    view->setAnimation("ab_walk");
    view->gotoAndStop(2);
    std::weak_ptr<BitmapData> pixels = shownBitmap(*view)->bitmapData();

    library.clearAllLevelAnimations();
    EXPECT_FALSE(library.hasAnimation("ab_walk"));
    ASSERT_FALSE(record.expired());
    // This strong pointer becomes a second owner of the pixels and matters at the end: it keeps
    // them alive after dispose until it is reset.
    auto shown = shownBitmap(*view)->bitmapData();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isDisposed());
    EXPECT_EQ(shown->getPixel32(0, 0), 0xFF3366CCu);

    view->play();
    view->update();
    // Frame 3 had not been shown before the clear, so its image comes from the record the view
    // still holds.
    EXPECT_EQ(shownFrame(*view), 3);

    view->dispose();
    // With the scope cleared, the view was the record's last owner.
    EXPECT_TRUE(record.expired());
    EXPECT_FALSE(pixels.expired());
    shown.reset();
    EXPECT_TRUE(pixels.expired());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
