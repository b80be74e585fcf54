/*
 * Drives CompostView through its public calls and checks what it draws: piece visibility,
 * matrices, masks, nested players, glows, labels and camera. A test writes an animation as text
 * with layer() and join(), registers it through animation(), then has the view build it with
 * setAnimation() and draw it with a goto or update() call. Frames passed to the view count from 1,
 * while the ranges and indices in the text count from 0. The view borrows sprites from the shared
 * ObjectPools::SpritePool, so dispose() has to run before the pool can be expected to be full
 * again.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/CompostView.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/bitmap/compostView/CompostViewsData.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/utils/MatrixUtils.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::AnimatedBitmap;
using com::kovra::bitmap::BitmapLibrary;
using com::kovra::bitmap::CompostView;
using com::kovra::bitmap::compostView::CompostViewsData;
using com::kovra::memory::ObjectPools;
using platform::core::ErrorCapture;
using platform::display::Bitmap;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::PixelSnapping;
using platform::display::Sprite;
using test_library::at;
using test_library::frameMarker;
using test_library::rectangle;
using test_library::symbol;

// Parts are rasterised at twice their drawn size, so a piece must show its bitmap at scale 0.5 and
// divide the part's bounds by 2. A zoom other than 1 is what makes a forgotten division show up in
// the checks.
constexpr double PART_ZOOM = 2;

// The eight tracks of a layer; "99]v" holds v for every frame of these short animations.
struct Tracks {
    std::string x = "99]0";
    std::string y = "99]0";
    std::string rotation = "99]0";
    std::string scaleX = "99]1";
    std::string scaleY = "99]1";
    std::string skewX = "99]0";
    std::string skewY = "99]0";
    std::string alpha = "99]1";
};

// Field order is what the animation reader relies on, so a new field cannot just be slipped in.
// layer("cv_part", "0,3") gives "cv_part%0,3%0,0%1,1%0%99]0%99]0%99]0%99]1%99]1%99]0%99]0%99]1":
// asset, visible frames, two fixed pairs, the mask flag, then the tracks from x to alpha.
std::string layer(const std::string& asset, const std::string& visibility, const Tracks& t = {}, bool mask = false) {
    return asset + "%" + visibility + "%0,0%1,1%" + (mask ? "1" : "0") + "%" + t.x + "%" + t.y + "%" + t.rotation +
           "%" + t.scaleX + "%" + t.scaleY + "%" + t.skewX + "%" + t.skewY + "%" + t.alpha;
}

// Entries are separated by "#" with none in front of the first. An entry need not come from
// layer(): the glow tests pass a bare "g", whose place in the list marks where the glow overlay
// goes.
std::string join(const std::vector<std::string>& layers) {
    std::string text;
    for (const auto& l : layers) text += (text.empty() ? "" : "#") + l;
    return text;
}

// Builds its bitmap pieces from sprites of its own choosing, as a view that dresses its
// parts does: each piece is a borrowed sprite named after the layer's asset.
class OwnPiecesView : public CompostView {
protected:
    std::shared_ptr<Sprite> createBmp(const CompostViewLayerData& data) override {
        // A spare borrowed and given back again must not count as a piece.
        returnSprite(borrowSprite());
        // This sprite stays out until dispose. Since the spare above went back first, two bitmap
        // layers must leave the pool's used count at 2.
        auto holder = borrowSprite();
        holder->setName(data.assetId);
        return holder;
    }
};

class CompostViewTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // How a symbol is registered below decides how it is played. Parts become still bitmaps,
        // the two common animations become AnimatedBitmap players, and cv_clip and cv_other_Glow
        // are left out of both lists so that they play as movie clips.
        loaded_ = test_library::loadPermanent(
            "compostview_test", {
                                    symbol("cv_part", 1, {rectangle("", 4, 4, 0xFF2255DD, {at(1, 1, 3, 5)})}),
                                    symbol("cv_other", 1, {rectangle("", 6, 2, 0xFFDD5522, {at(1, 1)})}),
                                    symbol("cv_part_Glow", 1, {rectangle("", 8, 8, 0xFFFFEE00, {at(1, 1, -2, -2)})}),
                                    symbol("cv_anim_bmp", 5, {frameMarker(5)}),
                                    symbol("cv_clip", 6, {frameMarker(6)}),
                                    symbol("cv_other_Glow", 4, {frameMarker(4)}),
                                    symbol("cv_lamp", 1, {rectangle("", 4, 4, 0xFF22AA44, {at(1, 1)})}),
                                    symbol("cv_lamp_Glow", 3, {frameMarker(3)}),
                                });
        // A static helper cannot stop the test from here, so the result is kept in loaded_ and
        // SetUp asserts on it.
        if (!loaded_) return;
        // Takes whatever is reported during registration, so that it does not reach a test's own
        // capture, which starts later.
        ErrorCapture quiet;
        BitmapLibrary::getInstance().addCommonParts({"cv_part", "cv_other", "cv_part_Glow", "cv_lamp"}, {}, PART_ZOOM);
        BitmapLibrary::getInstance().addCommonAnimations({"cv_anim_bmp", "cv_lamp_Glow"}, {}, 1);
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        // Gives each test freshly filled pools. The counts checked below depend on it, above all
        // after the test that shrinks the sprite pool to one.
        ObjectPools::init();
    }
    void TearDown() override {
        // Hands borrowed sprites back even when a test stopped early at a failed assertion. The
        // records go as well, so an id such as "mask" means nothing to the next test.
        view->dispose();
        CompostViewsData::getInstance().clearStateAnimations();
    }

    // Loads animations from the text of an animation file, as the game reads them.
    static void load(const std::string& xml) {
        // A failed ASSERT leaves just this helper, not the test that called it, so the test goes
        // on with no animation registered and fails again further down.
        const auto document = platform::io::XmlDocument::parse(xml);
        ASSERT_TRUE(document);
        com::kovra::errors::RejectedRecords rejected;
        CompostViewsData::getInstance().addStateAnimations(document->root(), rejected, {});
    }
    // The attributes are pasted into the tag as they stand, so quotes inside them have to be
    // written by the caller, as in g="1". An id or layer text holding XML special characters would
    // need escaping, which is not done here.
    static void animation(const std::string& id, int frames, const std::vector<std::string>& layers,
                          const std::string& attributes = "") {
        load("<r><a id=\"" + id + "\" f=\"" + std::to_string(frames) + "\" " + attributes + ">" + join(layers) +
             "</a></r>");
    }

    // Piece i is child i of the view while the glow overlay is off.
    std::shared_ptr<Sprite> piece(int i) const { return std::dynamic_pointer_cast<Sprite>(view->getChildAt(i)); }

    // GoogleTest makes a new fixture object per test, so the view starts without an animation each
    // time.
    std::shared_ptr<CompostView> view = std::make_shared<CompostView>();
    static inline bool loaded_ = false;
};

TEST_F(CompostViewTest, BitmapLayersShowTheirPartAtItsDrawnSizeAndNothingBeforeTheFirstDraw) {
    ErrorCapture errors;
    animation("parts", 4, {layer("cv_part", "0,1"), layer("cv_other", "2,3")});
    view->setAnimation("parts");
    ASSERT_EQ(view->numChildren(), 2);
    EXPECT_EQ(view->getChildAt(0), piece(0));
    // Building the pieces does not draw them: cv_part covers frame 1, yet it stays hidden until
    // the first goto call.
    EXPECT_FALSE(piece(0)->visible());
    EXPECT_FALSE(piece(1)->visible());
    EXPECT_EQ(view->totalFrames(), 4);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_FALSE(view->isPlaying());

    view->gotoAndStop(1);
    EXPECT_TRUE(piece(0)->visible());
    EXPECT_FALSE(piece(1)->visible());

    const auto part = BitmapLibrary::getInstance().getPart("cv_part");
    ASSERT_EQ(piece(0)->numChildren(), 1);
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(piece(0)->getChildAt(0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData(), part->bitmapData);
    // The bitmap holds twice as many pixels per unit as the drawing, so scale and offset are both
    // divided by the zoom. A part whose boundsX were 6 would stand at x = 3.
    EXPECT_DOUBLE_EQ(bitmap->scaleX(), 1 / PART_ZOOM);
    EXPECT_DOUBLE_EQ(bitmap->x(), part->boundsX / PART_ZOOM);
    EXPECT_DOUBLE_EQ(bitmap->y(), part->boundsY / PART_ZOOM);
    EXPECT_EQ(bitmap->pixelSnapping(), PixelSnapping::Never);
    EXPECT_TRUE(bitmap->smoothing());

    // Frame 3 is index 2 in the record, the first index of the range "2,3", so the pieces swap
    // here.
    view->gotoAndStop(3);
    EXPECT_FALSE(piece(0)->visible());
    EXPECT_TRUE(piece(1)->visible());
    // The streamed text is evaluated just when the check fails, and then there is a message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CompostViewTest, SettingTheSameAnimationAgainKeepsFramePlayingAndPieces) {
    animation("same", 5, {layer("cv_part", "0,4")});
    view->setAnimation("same");
    view->gotoAndPlay(3);
    // Held as a shared pointer so that the old piece stays alive. A rebuilt piece therefore cannot
    // get the same address and pass for the old one.
    const auto first = piece(0);
    view->setAnimation("same");
    EXPECT_EQ(view->currentFrame(), 3);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_EQ(piece(0), first);
    EXPECT_EQ(view->getChildAt(0), first);
}

TEST_F(CompostViewTest, FrameControlsClampResumeRestartAndLoop) {
    // The piece stands at x = 10 * (frame - 1): what is drawn tells the frame.
    Tracks walk;
    walk.x = "0,10,20,30,40,50,60,70,80,90";
    animation("ten", 10, {layer("cv_part", "0,9", walk)});
    struct Case {
        const char* name;
        std::function<void(CompostView&)> steps;
        int frame;
        bool playing;
    };
    // Captured by reference in the cases below, which run inside this test while it still exists.
    const auto updates = [](CompostView& v, int n) {
        for (int i = 0; i < n; ++i) v.update();
    };
    const std::vector<Case> cases = {
        {"gotoAndPlay(0) shows frame 1", [](CompostView& v) { v.gotoAndPlay(0); }, 1, true},
        {"gotoAndPlay past the end shows the last", [](CompostView& v) { v.gotoAndPlay(15); }, 10, true},
        {"gotoAndStop below 1 shows frame 1", [](CompostView& v) { v.gotoAndStop(-3); }, 1, false},
        {"update steps while playing",
         [&](CompostView& v) {
             v.gotoAndPlay(1);
             updates(v, 3);
         },
         4, true},
        {"pause then play goes on from the same frame",
         [&](CompostView& v) {
             // Three updates from frame 1 reach frame 4. The two updates made while paused must
             // not count, and play() then keeps 4, where stop() in the next case makes play()
             // start from 1.
             v.gotoAndPlay(1);
             updates(v, 3);
             v.pause();
             updates(v, 2);
             v.play();
         },
         4, true},
        {"stop then play starts from frame 1",
         [&](CompostView& v) {
             v.gotoAndPlay(1);
             updates(v, 3);
             v.stop();
             v.play();
         },
         1, true},
        {"play while playing changes nothing",
         [](CompostView& v) {
             v.gotoAndPlay(4);
             v.play();
         },
         4, true},
        {"the last frame loops to the first",
         [&](CompostView& v) {
             v.gotoAndPlay(10);
             updates(v, 1);
         },
         1, true},
        {"update while stopped does nothing",
         [&](CompostView& v) {
             v.gotoAndStop(3);
             updates(v, 2);
         },
         3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, setAnimation() would see the name it already has and keep the frame and
        // playing state of the previous case.
        view->dispose();
        view->setAnimation("ten");
        c.steps(*view);
        EXPECT_EQ(view->currentFrame(), c.frame);
        EXPECT_EQ(view->isPlaying(), c.playing);
        // True in one case alone, where gotoAndPlay(15) is held to frame 10. After looping from 10
        // the view is at frame 1 again.
        EXPECT_EQ(view->isLastFrame(), c.frame == 10);
        EXPECT_DOUBLE_EQ(piece(0)->x(), 10.0 * (c.frame - 1));
    }
}

TEST_F(CompostViewTest, APieceIsSkewedWhenAnySkewIsSetAndRotatedOtherwise) {
    struct Case {
        double skewX;
        double skewY;
    };
    for (const Case c : {Case{0.2, 0}, Case{0, -0.3}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.skewX) + " " + std::to_string(c.skewY));
        Tracks t;
        // The rotation of 1 is set in all three cases, so a view that applied it together with a
        // skew would give a different matrix. With skewX 0.2 or skewY -0.3 it must be ignored, and
        // with both at 0 it must be used.
        t.x = "99]7";
        t.y = "99]-4";
        t.rotation = "99]1";
        t.scaleX = "99]2";
        t.scaleY = "99]0.5";
        t.skewX = "99]" + std::to_string(c.skewX);
        t.skewY = "99]" + std::to_string(c.skewY);
        t.alpha = "99]0.25";
        animation("skew", 1, {layer("cv_part", "0,0", t)});
        // The same id is registered again with new tracks on each pass, so the view has to drop
        // the old pieces before it can build from the new record.
        view->dispose();
        view->setAnimation("skew");
        view->gotoAndStop(1);

        // The order of steps matters: scale first, then rotate or skew, and translate last. That
        // way the offset is neither scaled nor turned, and tx and ty come out as exactly 7 and -4.
        Matrix expected;
        expected.scale(2, 0.5);
        if (c.skewX == 0 && c.skewY == 0) {
            expected.rotate(1);
        } else {
            com::kovra::utils::MatrixUtils::skew(expected, c.skewX, c.skewY);
        }
        expected.translate(7, -4);
        const Matrix& shown = piece(0)->matrix();
        EXPECT_NEAR(shown.a, expected.a, 1e-9);
        EXPECT_NEAR(shown.b, expected.b, 1e-9);
        EXPECT_NEAR(shown.c, expected.c, 1e-9);
        EXPECT_NEAR(shown.d, expected.d, 1e-9);
        EXPECT_DOUBLE_EQ(shown.tx, 7);
        EXPECT_DOUBLE_EQ(shown.ty, -4);
        EXPECT_DOUBLE_EQ(piece(0)->alpha(), 0.25);
    }
}

TEST_F(CompostViewTest, AMaskLayerMasksThePieceBeforeItOnlyWhileVisible) {
    // The mask covers indices 1 and 2, which are frames 2 and 3. Frames 1 and 4 are there to check
    // that the mask is absent before it and taken off after it.
    animation("mask", 4, {layer("cv_part", "0,3"), layer("cv_other", "1,2", {}, true)});
    view->setAnimation("mask");
    view->gotoAndPlay(1);
    EXPECT_FALSE(piece(0)->mask());
    view->update();
    EXPECT_EQ(piece(0)->mask(), piece(1));
    EXPECT_TRUE(piece(0)->cacheAsBitmap());
    EXPECT_TRUE(piece(1)->cacheAsBitmap());
    view->update();
    EXPECT_EQ(piece(0)->mask(), piece(1));
    view->update();
    EXPECT_FALSE(piece(0)->mask());
    // Caching goes on and off together with the mask, for both pieces. The masked piece itself
    // stays visible once its mask is gone.
    EXPECT_FALSE(piece(0)->cacheAsBitmap());
    EXPECT_FALSE(piece(1)->cacheAsBitmap());
    EXPECT_TRUE(piece(0)->visible());
}

TEST_F(CompostViewTest, NestedAnimationsAdvanceWithTheViewAndRestartWhenTheyReappear) {
    ErrorCapture errors;
    animation("nested", 7, {layer("cv_anim_bmp", "0,2/3,3/4,6")});
    view->setAnimation("nested");
    const auto nested = std::dynamic_pointer_cast<AnimatedBitmap>(piece(0));
    ASSERT_TRUE(nested);
    view->gotoAndPlay(1);
    std::vector<int> shown;
    for (int frame = 1; frame <= 7; ++frame) {
        // A hidden piece is recorded as 0, which no real frame has, since frames start at 1.
        shown.push_back(piece(0)->visible() ? nested->currentFrame() : 0);
        view->update();
    }
    // Hidden at frames 3 and 4 (0-based); it starts again from 1 at frame 5.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 0, 1, 2}));
    EXPECT_TRUE(errors.empty()) << errors.messages().front();

    // Hiding the view sends the nested piece back to its first frame, also when the
    // view is hidden as a plain display object (a layer hiding its children).
    for (const bool throughBase : {false, true}) {
        // Passing through a hidden frame makes the piece reappear at its first frame, so both
        // passes start from the same state: 1 at the goto and 2 after one update.
        view->gotoAndStop(4);  // hidden there
        view->gotoAndPlay(1);
        view->update();
        ASSERT_EQ(nested->currentFrame(), 2);
        if (throughBase) {
            // Calling through the base reference checks that setVisible is overridden and not
            // merely hidden by a method of the same name. With the latter, this pass would leave
            // the nested piece at frame 2.
            platform::display::DisplayObject& object = *view;
            object.setVisible(false);
        } else {
            view->setVisible(false);
        }
        EXPECT_FALSE(view->visible()) << throughBase;
        EXPECT_FALSE(piece(0)->visible()) << throughBase;
        EXPECT_EQ(nested->currentFrame(), 1) << throughBase;
        view->setVisible(true);
    }
}

TEST_F(CompostViewTest, HidingTheViewSendsItsClipLayersBackToTheirFirstFrame) {
    ErrorCapture errors;
    animation("clip", 6, {layer("cv_clip_mc", "0,5")});
    // The "_mc" ending makes the layer a clip layer, and the library is asked for the name without
    // it. It returns the same clip that the view plays, so the test can watch its frame directly.
    const auto clip = com::kovra::loader::AssetsLibrary::getInstance().getAsset("cv_clip", {});
    ASSERT_TRUE(clip);
    // Also when the view is hidden as a plain display object (a layer hiding its children).
    for (const bool throughBase : {false, true}) {
        SCOPED_TRACE(throughBase ? "hidden as a display object" : "hidden as a composite view");
        view->dispose();
        view->setAnimation("clip");
        view->gotoAndPlay(1);
        view->update();
        view->update();
        ASSERT_EQ(clip->currentFrame(), 3);
        if (throughBase) {
            platform::display::DisplayObject& object = *view;
            object.setVisible(false);
        } else {
            view->setVisible(false);
        }
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_FALSE(piece(0)->visible());

        // Shown again, the clip starts afresh rather than going on from where it was.
        view->setVisible(true);
        // The first update after showing draws the clip at frame 1 and the second moves it to 2.
        // Had the clip kept its place, it would have gone on from 3.
        view->update();
        EXPECT_EQ(clip->currentFrame(), 1);
        view->update();
        EXPECT_EQ(clip->currentFrame(), 2);
    }
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CompostViewTest, AOneFrameAnimationDoesNotRedrawSoItsNestedPiecesStayPut) {
    animation("still", 1, {layer("cv_anim_bmp", "0,0")});
    view->setAnimation("still");
    const auto nested = std::dynamic_pointer_cast<AnimatedBitmap>(piece(0));
    ASSERT_TRUE(nested);
    view->gotoAndPlay(1);
    // With a single frame the view has nothing to step to, so update() leaves the pieces undrawn
    // and the nested player, which has five frames, remains at 1.
    for (int i = 0; i < 3; ++i) view->update();
    EXPECT_EQ(nested->currentFrame(), 1);
    EXPECT_EQ(view->currentFrame(), 1);
}

TEST_F(CompostViewTest, ClipLayersOfOneAssetShareOneClipThatEndsInTheLaterPiece) {
    ErrorCapture errors;
    animation("clips", 5, {layer("cv_clip_mc", "0,4"), layer("cv_clip_mc", "0,4")});
    view->setAnimation("clips");
    const auto clip = com::kovra::loader::AssetsLibrary::getInstance().getAsset("cv_clip", {});
    ASSERT_TRUE(clip);
    // Before the first draw the clip sits in the first piece. Drawing goes through the layers in
    // order and a display object has one parent, so the later layer takes it over.
    EXPECT_EQ(clip->parent(), piece(0).get());

    view->gotoAndPlay(1);
    EXPECT_EQ(piece(0)->numChildren(), 0);
    EXPECT_EQ(clip->parent(), piece(1).get());
    EXPECT_EQ(clip->currentFrame(), 1);

    view->update();
    EXPECT_EQ(clip->parent(), piece(1).get());
    // Both layers step the one clip they share, so it moves two frames per update: 1, 3, 5.
    EXPECT_EQ(clip->currentFrame(), 3);
    view->update();
    EXPECT_EQ(clip->currentFrame(), 5);
    view->update();  // 6, then past the end: back to 1
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CompostViewTest, TheGlowOverlaySitsAtTheMarkAndStepsAShorterGlowClipAround) {
    ErrorCapture errors;
    animation("glow", 10, {layer("cv_part", "0,9"), "g", layer("cv_other", "0,9"), layer("cv_anim_bmp", "0,9")},
              "g=\"1\"");
    view->setAnimation("glow");
    EXPECT_TRUE(view->hasGlow());
    view->gotoAndPlay(1);
    EXPECT_EQ(view->numChildren(), 3);
    view->showGlow();
    ASSERT_EQ(view->numChildren(), 4);
    // The "g" entry stands after one layer, so the overlay is child 1, between the pieces of
    // cv_part and cv_other. From here on piece(1) would give the overlay and not the second layer.
    const auto overlay = std::dynamic_pointer_cast<Sprite>(view->getChildAt(1));
    ASSERT_TRUE(overlay);
    // A part glow for the first layer and a 4-frame clip glow for the second (a GlowData
    // each, which says how its frame is stepped); the nested animation has none.
    ASSERT_EQ(overlay->numChildren(), 2);
    const auto clipHolder = std::dynamic_pointer_cast<Sprite>(overlay->getChildAt(1));
    ASSERT_TRUE(clipHolder);
    const auto glowClip = std::dynamic_pointer_cast<MovieClip>(clipHolder->getChildAt(0));
    ASSERT_TRUE(glowClip);

    std::vector<int> shown;
    for (int frame = 1; frame <= 10; ++frame) {
        shown.push_back(glowClip->currentFrame());
        view->update();
    }
    // Up to frame 4 the glow follows the view. Beyond that the expected values are frame % 4 + 1:
    // frame 5 gives 2, frame 7 gives 4, frame 8 gives 1 and frame 10 gives 3.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(overlay->getChildAt(0)->matrix(), piece(0)->matrix());

    view->hideGlow();
    EXPECT_EQ(view->numChildren(), 3);
    // The test still holds the overlay, so it can check that it was detached.
    EXPECT_FALSE(overlay->parent());
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CompostViewTest, ARasterisedGlowStepsWithTheViewAndAroundItsOwnFrames) {
    ErrorCapture errors;
    animation("lampGlow", 7, {layer("cv_lamp", "0,6"), "g"}, "g=\"1\"");
    view->setAnimation("lampGlow");
    view->gotoAndPlay(1);
    view->showGlow();
    ASSERT_EQ(view->numChildren(), 2);
    const auto overlay = std::dynamic_pointer_cast<Sprite>(view->getChildAt(1));
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->numChildren(), 1);
    // A rasterised glow is a direct child of the overlay, whereas a clip glow sits in a holder
    // sprite.
    const auto glow = std::dynamic_pointer_cast<AnimatedBitmap>(overlay->getChildAt(0));
    ASSERT_TRUE(glow) << "the lamp's glow is its rasterised animation";
    EXPECT_EQ(glow->totalFrames(), 3);

    std::vector<int> shown;
    for (int frame = 1; frame <= 7; ++frame) {
        shown.push_back(glow->currentFrame());
        EXPECT_EQ(glow->matrix(), piece(0)->matrix());
        EXPECT_TRUE(glow->visible());
        view->update();
    }
    // The same stepping with 3 glow frames: frame 4 gives 4 % 3 + 1 = 2, frame 6 gives 1 and frame
    // 7 gives 2.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 2, 3, 1, 2}));

    // The glow is a player of its own, not a pooled sprite: the view's dispose lets go of
    // its images and hands back only what it borrowed.
    view->dispose();
    EXPECT_EQ(glow->numChildren(), 0);
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 0);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CompostViewTest, GlowCallsOnARecordWithoutGlowOnlyMarkTheGlow) {
    animation("plain", 2, {layer("cv_part", "0,1")});
    // The "_cv" ending makes the first layer a nested CompostView playing the animation "plain",
    // so that record is registered too.
    animation("outer", 2, {layer("plain_cv", "0,1"), layer("cv_part", "0,1")});
    view->setAnimation("outer");
    view->gotoAndPlay(1);
    const auto nested = std::dynamic_pointer_cast<CompostView>(piece(0));
    ASSERT_TRUE(nested);
    EXPECT_TRUE(nested->isPlaying());

    view->hideGlow();  // off already: nothing
    view->showGlow();
    EXPECT_FALSE(view->hasGlow());
    // Without a glow in the record no overlay is added, but the flag is still set and passed on to
    // the nested view, which may be the one with something to show.
    EXPECT_EQ(view->numChildren(), 2);
    EXPECT_TRUE(view->glowShown());
    EXPECT_TRUE(nested->glowShown());
    view->hideGlow();
    EXPECT_FALSE(view->glowShown());
    EXPECT_FALSE(nested->glowShown());
}

TEST_F(CompostViewTest, LabelsAndCameraComeFromTheRecordForTheCurrentFrame) {
    animation("labelled", 6, {layer("cv_part", "0,5")},
              "l=\"fx_left,1/fx_right,4/start,0\" h=\"0,1.5,2,3,4,5/99]-10.75\"");
    animation("unlabelled", 2, {layer("cv_part", "0,1")});

    view->setAnimation("unlabelled");
    view->gotoAndStop(1);
    EXPECT_EQ(view->labels(), nullptr);
    EXPECT_FALSE(view->currentLabel());
    EXPECT_FALSE(view->hasCamera());
    view->dispose();

    view->setAnimation("labelled");
    view->setX(100.9);
    view->setY(20);
    view->gotoAndPlay(1);
    ASSERT_NE(view->labels(), nullptr);
    EXPECT_EQ(view->labels()->size(), 3U);
    std::vector<std::string> labels;
    for (int frame = 1; frame <= 6; ++frame) {
        labels.push_back(view->currentLabel().value_or("-"));
        if (frame == 2) {
            EXPECT_TRUE(view->hasCamera());
            EXPECT_EQ(view->cameraX(), 102);  // 1.5 + 100.9, truncated
            EXPECT_EQ(view->cameraY(), 9);    // -10.75 + 20, truncated
        }
        view->update();
    }
    // A label is given without its ending from the underscore on, so fx_left at index 1 and
    // fx_right at index 4 both read "fx", at frames 2 and 5.
    EXPECT_EQ(labels, (std::vector<std::string>{"start", "fx", "-", "-", "fx", "-"}));
}

TEST_F(CompostViewTest, MissingDataIsReportedAndLeavesNothingToDraw) {
    ErrorCapture errors;
    view->setAnimation("nowhere");
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"no data for animation nowhere"}));
    view->gotoAndPlay(1);
    view->update();
    EXPECT_EQ(view->numChildren(), 0);

    // The check below compares the whole list, so the earlier message has to go first.
    errors.clear();
    animation("gap", 1, {layer("cv_nope", "0,0")});
    view->setAnimation("gap");
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"missing piece: cv_nope"}));
    // A missing part still gets a piece holding an empty bitmap, so the layer keeps its child
    // index. Its snapping and smoothing differ from those of a found part.
    ASSERT_EQ(piece(0)->numChildren(), 1);
    const auto empty = std::dynamic_pointer_cast<Bitmap>(piece(0)->getChildAt(0));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->bitmapData());
    EXPECT_EQ(empty->pixelSnapping(), PixelSnapping::Auto);
    EXPECT_FALSE(empty->smoothing());
    view->gotoAndStop(1);
    EXPECT_TRUE(piece(0)->visible());
}

TEST_F(CompostViewTest, DisposeHandsTheBorrowedSpritesBackAndAnExhaustedPoolStillGivesPieces) {
    animation("pooled", 2, {layer("cv_part", "0,1"), layer("cv_other", "0,1"), "g", layer("cv_anim_bmp", "0,1")},
              "g=\"1\"");
    view->setAnimation("pooled");
    // Two bitmap pieces, the part glow of the first layer and the clip glow holder of
    // the second.
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 4);
    view->dispose();
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 0);
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(view->animation(), "");

    // The same name builds again after a dispose.
    ObjectPools::SpritePool.allocate("sprites", 1);
    ErrorCapture errors;
    view->setAnimation("pooled");
    EXPECT_EQ(errors.messages(), std::vector<std::string>(3, "'sprites' object pool exhausted"));
    ASSERT_EQ(view->numChildren(), 3);
    view->gotoAndStop(2);
    EXPECT_TRUE(piece(1)->visible());
    EXPECT_EQ(piece(1)->numChildren(), 1);

    errors.clear();
    view->dispose();
    // Sprites made outside the pool must not upset its count or raise errors when the view lets go
    // of them.
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 0);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(CompostViewTest, SpritesASubclassBorrowsForItsPiecesGoBackOnDispose) {
    animation("own", 2, {layer("cv_part", "0,1"), layer("cv_anim_bmp", "0,1"), layer("cv_other", "0,1")});
    OwnPiecesView own;
    own.setAnimation("own");
    ASSERT_EQ(own.numChildren(), 3);
    EXPECT_EQ(own.getChildAt(0)->name(), "cv_part");
    EXPECT_EQ(own.getChildAt(2)->name(), "cv_other");
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 2);
    // TearDown disposes the fixture's view, not this one, so its sprites have to be handed back
    // here.
    own.dispose();
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 0);
    EXPECT_EQ(ObjectPools::SpritePool.unusedCount(), ObjectPools::SPRITES);
    EXPECT_EQ(own.numChildren(), 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
