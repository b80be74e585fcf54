/*
 * Checks how HeroView turns an animation name, a dress and the isNormal flag into pieces on
 * screen. The fixture fills the shared registries first: parts in BitmapLibrary, sprites in
 * ObjectPools, animations in CompostViewsData. Each setHeroAnimation then picks an animation,
 * takes one pooled sprite for each drawn layer and puts a bitmap of the chosen part in it. The
 * pieces go back to the pool when the hero is dressed again or the view is disposed, and missing
 * animations or parts are reported while the view stays usable.
 */
#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/io/XmlDocument.h"
#include "support/NamesHeard.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::memory::ObjectPools;
using orvanta::data::entity::compostView::CompostViewsData;
using orvanta::levels::entities::persistent::hero::HeroView;
using platform::core::ErrorCapture;
using platform::display::Bitmap;
using platform::display::PixelSnapping;
using platform::display::Sprite;
using test_library::at;
using test_library::rectangle;
using test_library::symbol;

// With a zoom of 2 the view must show each bitmap at 1 / 2 = 0.5 and halve its bounds. At a zoom
// of 1 a forgotten division would go unnoticed.
constexpr double PART_ZOOM = 2;

// A layer visible on every frame of these short animations, at rest.
std::string layer(const std::string& asset) { return asset + "%0,9%0,0%1,1%0%99]0%99]0%99]0%99]1%99]1%99]0%99]0%99]1"; }

// Puts "#" between layers and none at the ends: "a" and "b" give "a#b". The separator depends on
// the text so far, so an empty first layer would get none.
std::string join(const std::vector<std::string>& layers) {
    std::string text;
    for (const auto& l : layers) text += (text.empty() ? "" : "#") + l;
    return text;
}

// Each test gets a new fixture object and so a new view, while the registries behind it are shared
// by the process; SetUp fills them and TearDown disposes the view and clears the animations.
class HeroViewTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // Every part has its own size, so a piece tells which part it shows.
        const std::vector<std::string> parts = {"hv_arm", "hv_arm_Shadow", "hv_arm_Small", "hv_leg", "hv_arm_Glow"};
        std::vector<test_library::LibraryWriter::Symbol> symbols;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The sides run from 2 for hv_arm to 6 for hv_arm_Glow, so no two parts have the same
            // size.
            const double side = 2.0 + static_cast<double>(i);
            symbols.push_back(symbol(parts[i], 1, {rectangle("", side, side, 0xFF2255DD, {at(1, 1, 1, 3)})}));
        }
        // The outcome is kept in a flag because a fatal assertion in here would leave only this
        // helper; SetUp checks the flag and stops the test.
        loaded_ = test_library::loadPermanent("heroview_test", symbols);
        if (!loaded_) return;
        ErrorCapture quiet;
        BitmapLibrary::getInstance().addCommonParts(parts, {}, PART_ZOOM);
    }

    // The pools have to be ready before a test dresses the view, since its pieces are taken from
    // them. If the assertion fails, the test body is skipped but TearDown still runs.
    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        ObjectPools::init();
        // The common walk, a walk of the dress "Small" and a one-frame idle.
        animation("HeroWalk", 4, {layer("hv_arm"), layer("hv_leg")});
        animation("HeroWalkSmall", 3, {layer("hv_leg"), layer("hv_arm")});
        animation("HeroIdle", 1, {layer("hv_arm")});
    }
    // A test may already have disposed the view, so dispose has to bear a second call, as well as
    // a call on a view that was never dressed.
    void TearDown() override {
        view->dispose();
        CompostViewsData::getInstance().clearStateAnimations();
    }

    // Registers one animation through the same reader as a real list, wrapped in a root element
    // because the reader takes the root and looks for records inside. The assertion needs a void
    // function and on failure leaves only this helper.
    static void animation(const std::string& id, int frames, const std::vector<std::string>& layers,
                          const std::string& attributes = "") {
        const auto document = platform::io::XmlDocument::parse("<r><a id=\"" + id + "\" f=\"" + std::to_string(frames) +
                                                               "\" " + attributes + ">" + join(layers) + "</a></r>");
        ASSERT_TRUE(document);
        com::kovra::errors::RejectedRecords rejected;
        CompostViewsData::getInstance().addStateAnimations(document->root(), rejected, {});
    }

    std::shared_ptr<Sprite> piece(int i) const { return std::dynamic_pointer_cast<Sprite>(view->getChildAt(i)); }
    // Gives null unless the piece holds exactly one child, so a pooled sprite that still carries a
    // bitmap from earlier use fails the test instead of passing by its first child.
    std::shared_ptr<Bitmap> bitmapOf(int i) const {
        const auto holder = piece(i);
        if (!holder || holder->numChildren() != 1) return nullptr;
        return std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0));
    }

    // Made with the fixture object, before SetUp runs, so the constructor of HeroView cannot count
    // on the parts, pools or animations being there.
    std::shared_ptr<HeroView> view = std::make_shared<HeroView>();
    static inline bool loaded_ = false;
};

// A recorder of look-ups hears the common animation the hero shows and every piece it
// draws, each with the animation list that names them; a dress's own animation, there or
// not by design, is not among them.
TEST_F(HeroViewTest, TheAnimationAndThePiecesShownAreSaidToARecorder) {
    using orvanta::levels::entities::persistent::hero::HeroAnimations;
    const test_support::NamesHeard heard;
    // The first call gives the animation line and the pieces arm and leg; the second shows
    // HeroWalkSmall, so it adds only leg and arm, in that animation's order. The pieces are named
    // plainly even where hv_arm_Shadow is the part drawn.
    view->setHeroAnimation("HeroWalk", "Shadow", true);
    view->setHeroAnimation("HeroWalk", "Small", false);
    const std::string list = HeroAnimations::listFile();
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{"animation|" + list + "|HeroWalk", "piece|" + list + "|hv_arm",
                                                       "piece|" + list + "|hv_leg", "piece|" + list + "|hv_leg",
                                                       "piece|" + list + "|hv_arm"}));
}

// With isNormal false the view first looks for the animation name with the dress appended, such as
// HeroWalkSmall. The cases share one view, so each also checks that nothing stays from the dress
// before.
TEST_F(HeroViewTest, TheDressChoosesTheAnimationAndThePartsEachLayerShows) {
    struct Case {
        const char* dress;
        bool isNormal;
        const char* animation;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"Normal", true, "HeroWalk", {"hv_arm", "hv_leg"}},
        // Dressed parts where they exist, plain ones elsewhere.
        {"Shadow", true, "HeroWalk", {"hv_arm_Shadow", "hv_leg"}},
        {"Small", true, "HeroWalk", {"hv_arm_Small", "hv_leg"}},
        // The dress's own animation is drawn with plain parts, although "_Small" ones exist.
        {"Small", false, "HeroWalkSmall", {"hv_leg", "hv_arm"}},
        // Without an animation of its own the dress falls back on the dressed common one.
        {"Shadow", false, "HeroWalk", {"hv_arm_Shadow", "hv_leg"}},
    };
    ErrorCapture errors;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dress) + (c.isNormal ? " normal" : " own"));
        view->setHeroAnimation("HeroWalk", c.dress, c.isNormal);
        EXPECT_EQ(view->animation(), c.animation);
        // This must be fatal, as the loop below reads the children by index.
        ASSERT_EQ(view->numChildren(), static_cast<int>(c.parts.size()));
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const auto bitmap = bitmapOf(static_cast<int>(i));
            ASSERT_TRUE(bitmap) << i;
            const auto part = BitmapLibrary::getInstance().getPart(c.parts[i]);
            EXPECT_EQ(bitmap->bitmapData(), part->bitmapData) << c.parts[i];
            EXPECT_DOUBLE_EQ(bitmap->scaleX(), 1 / PART_ZOOM);
            EXPECT_DOUBLE_EQ(bitmap->scaleY(), 1 / PART_ZOOM);
            EXPECT_DOUBLE_EQ(bitmap->x(), part->boundsX / PART_ZOOM);
            EXPECT_DOUBLE_EQ(bitmap->y(), part->boundsY / PART_ZOOM);
            EXPECT_EQ(bitmap->pixelSnapping(), PixelSnapping::Never);
            EXPECT_TRUE(bitmap->smoothing());
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// Frames count from 1. The four-frame walk goes from 1 to 2 on the first update after play, while
// the one-frame idle stays on 1 even when played.
TEST_F(HeroViewTest, TheViewShowsItsFirstFrameStoppedAndStepsOnlyWithMoreThanOneFrame) {
    view->setHeroAnimation("HeroWalk", "Normal");
    EXPECT_EQ(view->totalFrames(), 4);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_TRUE(piece(0)->visible()) << "frame 1 is drawn at once";
    view->play();
    view->update();
    EXPECT_EQ(view->currentFrame(), 2);

    // The walk is still playing at this point, so the stop checked below comes from the change of
    // animation.
    view->setHeroAnimation("HeroIdle", "Normal");
    EXPECT_EQ(view->totalFrames(), 1);
    EXPECT_FALSE(view->isPlaying()) << "a new animation starts stopped";
    EXPECT_TRUE(piece(0)->visible());
    view->play();
    view->update();
    EXPECT_EQ(view->currentFrame(), 1);
}

TEST_F(HeroViewTest, RedressingHandsEveryPieceBackToThePool) {
    // The view is not dressed yet, so this count is the level that dispose must bring back.
    const int before = ObjectPools::SpritePool.usedCount();
    ErrorCapture errors;
    // More pieces in all than the pool holds: a piece kept from one dress to the next
    // would run it dry.
    const int rounds = ObjectPools::SPRITES;
    for (int round = 0; round < rounds; ++round) {
        // The dress alternates so that each round asks for something other than what is shown. Two
        // pieces a round make twice ObjectPools::SPRITES in all, yet only two may be in use at the
        // end.
        view->setHeroAnimation("HeroWalk", round % 2 == 0 ? "Shadow" : "Normal");
        view->gotoAndPlay(2);
    }
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), before + 2);
    EXPECT_EQ(view->numChildren(), 2);
    view->dispose();
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), before);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// The library has neither hv_none_Shadow nor hv_none. The empty piece keeps its place, so hv_leg
// is still child 1, and the animation steps on as usual.
TEST_F(HeroViewTest, APartMissingInBothFormsIsReportedAndLeavesAnEmptyPiece) {
    animation("HeroNo", 2, {layer("hv_none"), layer("hv_leg")});
    ErrorCapture errors;
    view->setHeroAnimation("HeroNo", "Shadow");
    // Told once as a look the hero goes without, naming the common animation list.
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{"the hero plays without its piece hv_none: the animation list "
                                        "/commons/animations has a damaged record (no piece hv_none)",
                                        "missing piece: hv_none"}));
    ASSERT_EQ(view->numChildren(), 2);
    const auto empty = bitmapOf(0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->bitmapData(), nullptr);
    EXPECT_EQ(bitmapOf(1)->bitmapData(), BitmapLibrary::getInstance().getPart("hv_leg")->bitmapData);
    view->play();
    view->update();
    EXPECT_EQ(view->currentFrame(), 2);
}

TEST_F(HeroViewTest, TheHeroNeverGlows) {
    // The library does hold hv_arm_Glow, so the absence of an overlay is not for want of a part.
    // The entry "g" makes no piece: three entries give two children.
    animation("HeroDontKnow", 2, {layer("hv_arm"), "g", layer("hv_leg")}, "g=\"1\"");
    view->setHeroAnimation("HeroDontKnow", "Normal");
    view->showGlow();
    EXPECT_EQ(view->numChildren(), 2) << "no overlay of \"_Glow\" parts";
}

TEST_F(HeroViewTest, WithNeitherAnimationTheViewIsEmptyAndReported) {
    // The view is filled first, so finding it empty later shows that a failed change also clears
    // the old pieces.
    view->setHeroAnimation("HeroWalk", "Normal");
    ErrorCapture errors;
    view->setHeroAnimation("HeroSwim", "Small", false);
    EXPECT_TRUE(errors.contains("HeroSwim"));
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(view->totalFrames(), 0);
    // With 0 frames there is nothing to step to, and play and update have to bear that.
    view->play();
    view->update();
    view->setHeroAnimation("HeroWalk", "Normal");
    EXPECT_EQ(view->numChildren(), 2) << "usable again afterwards";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
