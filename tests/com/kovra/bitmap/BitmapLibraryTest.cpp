/*
 * Checks the library that caches rasterised animations and single-image parts by name, in level,
 * state and common scopes. Names are looked up as clips in the assets library, drawn at a zoom,
 * stored under the scope they first came in with, and released when that scope is cleared. The
 * tests run mostly on a private instance made per test, but the symbols and the scale sources are
 * shared, so the fixture loads the former before each test and resets the latter after it. Work
 * done in steps and images prepared ahead are held against the result of a plain add.
 */
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/BlankImages.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/PieceMisses.h"
#include "com/kovra/memory/ObjectPools.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "support/NamesHeard.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::bitmap::BlankImages;
using com::kovra::loader::AssetsLibrary;
using com::kovra::memory::ObjectPools;
using platform::core::ErrorCapture;
using test_library::at;
using test_library::frameMarker;
using test_library::rectangle;
using test_library::symbol;

// What the library hands the game's teller, as "kind name".
std::vector<std::string> told;
// told is shared by the whole file, so a test has to clear it before the call it wants to observe.
void tellInto(const std::string& kind, const std::string& name, const com::kovra::loader::PieceNeed&) {
    told.push_back(kind + " " + name);
}

class BitmapLibraryTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // The three symbols give 3 images, 2 images and 1; step counts and image totals in the
        // tests rest on these numbers.
        loaded_ = test_library::loadPermanent(
            "bitmaplibrary_test", {
                                      symbol("bl_walk", 3, {frameMarker(3)}),
                                      symbol("bl_jump", 2, {frameMarker(2)}),
                                      symbol("bl_part", 1, {rectangle("", 10, 4, 0xFF2255DD, {at(1, 1, 0.5, 0)})}),
                                  });
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        ObjectPools::init();
    }
    // The scale sources are static and so outlast the instance; left in place, they would set the
    // zoom of later tests.
    void TearDown() override { BitmapLibrary::setScaleSources(nullptr, nullptr); }

    // A cache of its own for each test: the shared one never releases its permanent
    // scope. Made without the token, which is reported.
    static std::unique_ptr<BitmapLibrary> makeLibrary() {
        // This inner capture takes the singleton report and ends with the function, so a capture
        // held by the test does not see it; tests that compare whole message lists depend on that.
        const ErrorCapture quiet;
        return std::make_unique<BitmapLibrary>(nullptr);
    }

    std::unique_ptr<BitmapLibrary> library = makeLibrary();

private:
    static inline bool loaded_ = false;
};

TEST_F(BitmapLibraryTest, AnyInstanceBesidesTheSharedOneIsReported) {
    const ErrorCapture errors;
    const BitmapLibrary other(nullptr);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"this is a singleton"});
}

TEST_F(BitmapLibraryTest, ANameIsCachedOnceAndReleasedWithTheScopeItWasFirstAddedTo) {
    const ErrorCapture errors;
    library->addLevelAnimations({"bl_walk"}, {});
    const auto walk = library->getAnimation("bl_walk");
    ASSERT_TRUE(walk);

    // Only bl_jump is new here: bl_walk keeps the record and the level scope of its first add,
    // also when it is next asked for as a part.
    library->addCommonAnimations({"bl_walk", "bl_jump"}, {});
    library->addStateAnimations({"bl_walk"}, {});
    library->addStateParts({"bl_walk"}, {});
    EXPECT_EQ(library->getAnimation("bl_walk"), walk);
    EXPECT_FALSE(library->hasFrame("bl_walk"));

    // bl_walk was offered to the state scope but not entered in it, so this clear must pass it by.
    library->clearAllStateAnimations();
    EXPECT_TRUE(library->hasAnimation("bl_walk"));

    library->clearAllLevelAnimations();
    EXPECT_FALSE(library->hasAnimation("bl_walk"));
    EXPECT_FALSE(library->getAnimation("bl_walk"));
    EXPECT_TRUE(library->hasAnimation("bl_jump"));

    // The list was started afresh: a second clear has nothing to release.
    library->clearAllLevelAnimations();
    EXPECT_TRUE(errors.empty());
}

TEST_F(BitmapLibraryTest, AMissingClipIsReportedCachedAsMissingAndTriedAgain) {
    ErrorCapture errors;
    // The missing name stands first, to show that the rest of the list is still handled.
    library->addStateAnimations({"bl_missing", "bl_walk"}, {});
    // The clip is looked up with MC before the name; the first report is the failed look-up, the
    // second the attempt to rasterise nothing.
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{"no asset find MCbl_missing", "trying to create animated bitmap null"}));
    EXPECT_FALSE(library->hasAnimation("bl_missing"));
    EXPECT_FALSE(library->hasFrame("bl_missing"));
    EXPECT_FALSE(library->hasAnimatedBitmap("bl_missing"));
    EXPECT_FALSE(library->getAnimation("bl_missing"));
    EXPECT_FALSE(library->getPart("bl_missing"));
    EXPECT_TRUE(library->hasAnimatedBitmap("bl_walk"));

    errors.clear();
    // Were the cached miss taken as an answer, this add would report nothing.
    library->addStateParts({"bl_missing"}, {});
    EXPECT_TRUE(errors.contains("trying to create animated bitmap null"));

    // The failed name stands in the scope once per attempt.
    errors.clear();
    library->clearAllStateAnimations();
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{" missing bmpData to clear: bl_missing",
                                                           " missing bmpData to clear: bl_missing"}));
    EXPECT_FALSE(library->hasAnimation("bl_walk"));
}

TEST_F(BitmapLibraryTest, PartsAndAnimationsAnswerTheirOwnQueries) {
    library->addLevelParts({"bl_part"}, {}, 1);
    library->addLevelAnimations({"bl_walk"}, {}, 1);

    // hasAnimation says yes to parts as well; hasAnimatedBitmap and getAnimation are the ones that
    // tell the two kinds apart.
    EXPECT_TRUE(library->hasAnimation("bl_part"));
    EXPECT_TRUE(library->hasFrame("bl_part"));
    EXPECT_FALSE(library->hasAnimatedBitmap("bl_part"));
    EXPECT_FALSE(library->getAnimation("bl_part"));
    const auto part = library->getPart("bl_part");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->zoom, 1);
    // The rectangle is 10 wide and starts at 0.5, so at zoom 1 it runs from 0.5 to 10.5 and
    // touches pixel columns 0 to 10, which are eleven.
    EXPECT_EQ(part->bitmapData->width(), 11);

    EXPECT_TRUE(library->hasAnimation("bl_walk"));
    EXPECT_FALSE(library->hasFrame("bl_walk"));
    EXPECT_TRUE(library->hasAnimatedBitmap("bl_walk"));
    EXPECT_FALSE(library->getPart("bl_walk"));
    const auto walk = library->getAnimation("bl_walk");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->name, "bl_walk");
    EXPECT_EQ(walk->frames.size(), 3u);
    EXPECT_EQ(walk->zoom, 1);
}

// A screen asking for a picture by a name of its own hears of one that no list asked the
// libraries for; one that a list named and no library held was told as that clip's miss.
TEST_F(BitmapLibraryTest, ANameAScreenAsksForIsToldWhenNoListAskedForIt) {
    const ErrorCapture errors;
    // Each list holds one name that exists and one that does not; the table below adds a third
    // that no list mentions, and only that one may be told.
    library->addLevelParts({"bl_part", "bl_gone"}, {}, 1);
    library->addLevelAnimations({"bl_walk", "bl_lost_bmp"}, {}, 1);
    told.clear();
    com::kovra::loader::PieceMisses::install(&tellInto);
    const com::kovra::loader::PieceNeed need{.file = "/list"};
    const struct {
        std::string name;
        bool found;
        std::vector<std::string> told;
    } parts[] = {{"bl_part", true, {}}, {"bl_gone", false, {}}, {"bl_never", false, {"part bl_never"}}},
      animations[] = {
          {"bl_walk", true, {}}, {"bl_lost_bmp", false, {}}, {"bl_never_bmp", false, {"animation bl_never_bmp"}}};
    for (const auto& c : parts) {
        told.clear();
        EXPECT_EQ(library->getPart(c.name, need) != nullptr, c.found) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
    for (const auto& c : animations) {
        told.clear();
        EXPECT_EQ(library->hasAnimation(c.name, need), c.found) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
}

// A recorder of look-ups hears every part and animation a screen asks for by name, there
// or not, with the files its need names.
TEST_F(BitmapLibraryTest, EveryPartAndAnimationAskedForIsSaidToARecorder) {
    const ErrorCapture errors;
    library->addLevelParts({"bl_part"}, {}, 1);
    const test_support::NamesHeard heard;
    const com::kovra::loader::PieceNeed need{.file = "/list", .libraries = {"/parts.swf"}};
    library->getPart("bl_part", need);
    library->hasAnimation("bl_never_bmp", need);
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{"part|/list or /parts.swf|bl_part",
                                                       "animation|/list or /parts.swf|bl_never_bmp"}));
}

TEST_F(BitmapLibraryTest, DefaultScalesComeFromTheGlobalScaleAndTheDeviceZoom) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double appScale, deviceZoom, animation, part;
    };
    // A default animation zoom is global scale times device zoom, and a part's is 1.1 times that:
    // 2.0 x 1.37 = 2.74, and 2.74 x 1.1 = 3.014. An unknown global scale counts as 1, so 1.2 stays
    // 1.2 and the part gets 1.32.
    const std::vector<Case> cases = {
        {1.5, 1.0, 1.5, 1.65},
        {2.0, 1.37, 2.74, 3.014},
        // Before the root view is on the stage the global scale is not known yet.
        {NaN, 1.2, 1.2, 1.32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.appScale << " x " << c.deviceZoom);
        BitmapLibrary::setScaleSources([g = c.appScale] { return g; }, [z = c.deviceZoom] { return z; });
        // A new cache for each case, since a name already cached keeps the zoom it was first drawn
        // at.
        auto cache = makeLibrary();
        cache->addLevelAnimations({"bl_walk"}, {});
        cache->addLevelParts({"bl_part"}, {});
        // A zoom passed in is used as it is, whatever the sources say.
        cache->addLevelAnimations({"bl_jump"}, {}, 1);
        EXPECT_DOUBLE_EQ(cache->getAnimation("bl_walk")->zoom, c.animation);
        EXPECT_DOUBLE_EQ(cache->getPart("bl_part")->zoom, c.part);
        EXPECT_EQ(cache->getAnimation("bl_jump")->zoom, 1);
    }

    // Without sources both factors count as 1, which leaves 1 for an animation and 1.1 for a part.
    BitmapLibrary::setScaleSources(nullptr, nullptr);
    library->addLevelAnimations({"bl_walk"}, {});
    library->addLevelParts({"bl_part"}, {});
    EXPECT_EQ(library->getAnimation("bl_walk")->zoom, 1);
    EXPECT_DOUBLE_EQ(library->getPart("bl_part")->zoom, 1.1);
}

// The library's clip is shared by everyone who asks for it: rasterising it again after
// its scope was released must give the same images.
TEST_F(BitmapLibraryTest, RasterisingAgainAfterAClearGivesTheSameImages) {
    const auto clip = AssetsLibrary::getInstance().getAsset("bl_walk", {});
    ASSERT_TRUE(clip);
    // Parent and index are noted first: whatever the drawing does with the clip, it must end in
    // the same slot of the same parent with its scale at 1.
    const auto* root = clip->parent();
    ASSERT_NE(root, nullptr);
    const int index = root->getChildIndex(clip);

    library->addLevelAnimations({"bl_walk"}, {}, 2);
    library->addLevelParts({"bl_jump"}, {}, 2);
    // Holding the first record through the clear keeps its address from being reused, so the two
    // pointers being unequal proves that it was drawn again.
    const auto first = library->getAnimation("bl_walk");
    const auto firstPart = library->getPart("bl_jump");
    library->clearAllLevelAnimations();
    library->addLevelAnimations({"bl_walk"}, {}, 2);
    library->addLevelParts({"bl_jump"}, {}, 2);
    const auto second = library->getAnimation("bl_walk");
    const auto secondPart = library->getPart("bl_jump");

    ASSERT_TRUE(first && second && firstPart && secondPart);
    ASSERT_NE(first, second);
    ASSERT_EQ(second->bitmapFrame.size(), first->bitmapFrame.size());
    for (std::size_t i = 0; i < first->bitmapFrame.size(); ++i) {
        const auto& a = *first->bitmapFrame[i];
        const auto& b = *second->bitmapFrame[i];
        EXPECT_EQ(b.boundsX, a.boundsX);
        EXPECT_EQ(b.bitmapData->toPixelBuffer().pixels, a.bitmapData->toPixelBuffer().pixels);
    }
    EXPECT_EQ(secondPart->bitmapData->width(), firstPart->bitmapData->width());
    EXPECT_EQ(clip->scaleX(), 1);
    EXPECT_EQ(clip->scaleY(), 1);
    EXPECT_EQ(clip->parent(), root);
    EXPECT_EQ(root->getChildIndex(clip), index);
}

// Added in steps, each name enters the cache when its last image is drawn, in the order
// and with the images an add at once gives, reports included; the zoom is the default
// at the first step, not at the job's making.
TEST_F(BitmapLibraryTest, AddingInStepsCachesEachNameAtItsLastImageAsAnAddAtOnceWould) {
    ErrorCapture errors;
    auto atOnce = makeLibrary();
    BitmapLibrary::setScaleSources([] { return 2.0; }, nullptr);
    atOnce->addStateAnimations({"bl_walk", "bl_missing", "bl_jump"}, {});
    const std::vector<std::string> reportsAtOnce = errors.messages();
    errors.clear();

    // The job is made while no source is set and the scale of 2 comes only before its first step;
    // a zoom of 2 on the records shows it was read then.
    BitmapLibrary::setScaleSources(nullptr, nullptr);
    auto job = library->addStateAnimationsInSteps({"bl_walk", "bl_missing", "bl_jump"}, {});
    BitmapLibrary::setScaleSources([] { return 2.0; }, nullptr);
    struct Expected {
        bool walk, jump, done;
    };
    // Three images for the walk, two for the jump; the missing name costs no step.
    const std::vector<Expected> afterEachStep = {
        {false, false, false}, {false, false, false}, {true, false, false}, {true, false, false}, {true, true, true}};
    for (std::size_t i = 0; i < afterEachStep.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // step returns true on the call that finishes the job, here the fifth: 3 + 2 images. The
        // missing name is dealt with within one of these calls.
        EXPECT_EQ(job->step(), afterEachStep[i].done);
        EXPECT_EQ(library->hasAnimatedBitmap("bl_walk"), afterEachStep[i].walk);
        EXPECT_EQ(library->hasAnimatedBitmap("bl_jump"), afterEachStep[i].jump);
    }
    // The missing name must give the same reports as before, once and in the same order.
    EXPECT_EQ(errors.messages(), reportsAtOnce);

    for (const std::string name : {"bl_walk", "bl_jump"}) {
        const auto made = library->getAnimation(name);
        const auto reference = atOnce->getAnimation(name);
        ASSERT_TRUE(made && reference);
        EXPECT_EQ(made->name, name);
        EXPECT_EQ(made->zoom, 2);
        EXPECT_EQ(made->frames, reference->frames);
        ASSERT_EQ(made->bitmapFrame.size(), reference->bitmapFrame.size());
        for (std::size_t i = 0; i < made->bitmapFrame.size(); ++i) {
            EXPECT_EQ(made->bitmapFrame[i]->boundsX, reference->bitmapFrame[i]->boundsX);
            EXPECT_EQ(made->bitmapFrame[i]->bitmapData->toPixelBuffer().pixels,
                      reference->bitmapFrame[i]->bitmapData->toPixelBuffer().pixels);
        }
    }
    errors.clear();
    library->clearAllStateAnimations();
    EXPECT_EQ(errors.messages(), std::vector<std::string>{" missing bmpData to clear: bl_missing"});
    EXPECT_FALSE(library->hasAnimation("bl_walk"));
}

// A job dropped part-way (its loader went) leaves nothing of the name it was drawing,
// and a name made at once while a job draws it keeps the record and scope it got.
TEST_F(BitmapLibraryTest, AJobDroppedPartWayOrOvertakenLeavesTheCacheConsistent) {
    const ErrorCapture errors;
    auto dropped = library->addStateAnimationsInSteps({"bl_walk", "bl_jump"}, {});
    dropped->step();
    dropped.reset();
    EXPECT_FALSE(library->hasAnimation("bl_walk"));
    // The clip is shared, so the dropped job must have put it back on its first frame for the next
    // user.
    EXPECT_EQ(AssetsLibrary::getInstance().getAsset("bl_walk", {})->currentFrame(), 1);

    auto overtaken = library->addStateAnimationsInSteps({"bl_walk"}, {});
    overtaken->step();
    // The same name is finished at once, into the level scope, while the job still has two images
    // to go.
    library->addLevelAnimations({"bl_walk"}, {});
    const auto atOnce = library->getAnimation("bl_walk");
    while (!overtaken->step()) {
    }
    // The job's own result must not replace a record that others may already hold, nor enter the
    // name in the state scope.
    EXPECT_EQ(library->getAnimation("bl_walk"), atOnce);
    library->clearAllStateAnimations();
    EXPECT_EQ(library->getAnimation("bl_walk"), atOnce) << "still in the level scope only";
    library->clearAllLevelAnimations();
    EXPECT_FALSE(library->hasAnimation("bl_walk"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(BitmapLibraryTest, ImagesDrawnBeforeInThePlaceArePreparedBlankForTheirDrawingAgain) {
    const ErrorCapture errors;
    library->addStateAnimations({"bl_walk"}, {});
    library->addStateParts({"bl_part"}, {});
    const auto walk = library->getAnimation("bl_walk");
    const auto part = library->getPart("bl_part");
    ASSERT_TRUE(walk && part);
    // Three images for the walk and one for the part, four in all.
    const std::size_t images = walk->bitmapFrame.size() + 1;

    // Still cached: nothing to prepare.
    library->prepareImages({"bl_walk", "bl_part"});
    EXPECT_EQ(BlankImages::ready(), 0u);

    library->clearAllStateAnimations();
    // bl_jump was never drawn by this library, so there are no earlier images to go by and it adds
    // nothing to the count.
    library->prepareImages({"bl_walk", "bl_part", "bl_jump"});
    // The images are made on another thread, so the count is polled, for 5000 waits of at least a
    // millisecond at most.
    for (int waited = 0; BlankImages::ready() < images && waited < 5000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(BlankImages::ready(), images) << "the worker tells nobody when it is done";
    library->addStateAnimations({"bl_walk"}, {});
    library->addStateParts({"bl_part"}, {});
    EXPECT_EQ(BlankImages::ready(), 0u) << "drawn into the images made ahead";
    const auto again = library->getAnimation("bl_walk");
    ASSERT_EQ(again->bitmapFrame.size(), walk->bitmapFrame.size());
    // walk still holds the images from before the clear, which is what makes this comparison
    // possible.
    for (std::size_t i = 0; i < walk->bitmapFrame.size(); ++i) {
        EXPECT_EQ(again->bitmapFrame[i]->bitmapData->toPixelBuffer().pixels,
                  walk->bitmapFrame[i]->bitmapData->toPixelBuffer().pixels);
    }
    EXPECT_EQ(library->getPart("bl_part")->bitmapData->toPixelBuffer().pixels,
              part->bitmapData->toPixelBuffer().pixels);

    // The place's end forgets what its images were.
    library->clearAllStateAnimations();
    // The state clear earlier in this test kept what a redraw needs; clearing the level scope is
    // what drops it, so the request below finds nothing to prepare.
    library->clearAllLevelAnimations();
    library->prepareImages({"bl_walk"});
    EXPECT_EQ(BlankImages::ready(), 0u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
