/*
 * Checks how display objects are turned into bitmaps: where the crop falls, how zoom and the
 * object's own transform enter, which timeline frames get an image of their own, and what state
 * the source is left in. Most tests build a small clip or shape, pass it to BitmapUtils, and check
 * the resulting frames or record against hand-worked numbers or against a second rendering
 * compared by sameImage. One test loads its clip through the asset library, and the last compares
 * pixels with a stored golden image. The fixture initialises the object pools before each test,
 * because the rasteriser borrows its matrix from there.
 */
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapUtils.h"
#include "com/kovra/bitmap/TestClips.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::AnimatedBitmapData;
using com::kovra::bitmap::BitmapFrame;
using com::kovra::bitmap::BitmapUtils;
using com::kovra::loader::AssetsLibrary;
using com::kovra::memory::ObjectPools;
using platform::core::ErrorCapture;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::PixelSnapping;
using platform::display::Rectangle;
using platform::display::Shape;
using platform::display::Sprite;
using test_clips::at;
using test_clips::ClipBuilder;
using test_clips::markedFrame;
using test_clips::rect;

// Fill colours carry no alpha byte. An opaque RED fill reads back from getPixel32 as 0xFFFF0000,
// which is the value the pixel checks compare with.
constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t BLUE = 0x0000FF;

// Content with exactly the given bounds and nothing to draw, for the crop arithmetic.
class FixedBounds : public DisplayObject {
public:
    explicit FixedBounds(Rectangle box) : box_(box) {}

protected:
    // Passing the box through toTarget lets zoom reach the crop: at zoom 2 a box from 1.25 to 3.25
    // is seen as 2.5 to 6.5.
    Rectangle ownBounds(const Matrix& toTarget) const override { return toTarget.transformRect(box_); }

private:
    Rectangle box_;
};

// A blue 12 x 4 bar with a red 3 x 9 leg under its left end. It has no symmetry, so a wrong flip,
// turn or scale shows up in the pixels and not just in the bounds.
std::shared_ptr<Shape> asymmetricShape() {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(BLUE);
    shape->graphics().drawRect(0, 0, 12, 4);
    shape->graphics().beginFill(RED);
    shape->graphics().drawRect(0, 4, 3, 9);
    shape->graphics().endFill();
    return shape;
}

::testing::AssertionResult sameImage(const BitmapFrame& actual, const BitmapFrame& expected) {
    // The corner is compared first, since equal pixels placed at another corner would still be
    // shown in the wrong place. Zoom and camera point are left out on purpose of the comparison's
    // use: a frame made with zoom 2 can be matched against one from FrameToBitmap, whose zoom is
    // -1.
    if (actual.boundsX != expected.boundsX || actual.boundsY != expected.boundsY) {
        return ::testing::AssertionFailure() << "corner (" << actual.boundsX << ", " << actual.boundsY << ") vs ("
                                             << expected.boundsX << ", " << expected.boundsY << ")";
    }
    const auto a = actual.bitmapData->toPixelBuffer();
    const auto e = expected.bitmapData->toPixelBuffer();
    // Sizes are checked before pixels so that a crop error is reported with its numbers. It also
    // separates images whose pixel lists are equally long, such as 2 x 6 and 3 x 4.
    if (a.width != e.width || a.height != e.height) {
        return ::testing::AssertionFailure()
               << "size " << a.width << "x" << a.height << " vs " << e.width << "x" << e.height;
    }
    if (a.pixels != e.pixels) return ::testing::AssertionFailure() << "pixels differ";
    return ::testing::AssertionSuccess();
}

// Whether any pixel is mostly red.
bool showsRed(const BitmapData& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t argb = image.getPixel32(x, y);
            // The limits leave room for softened edges. Green is not tested, so yellow would count
            // as red too; this works for clips drawn in RED and BLUE alone.
            if ((argb >> 24) > 128 && ((argb >> 16) & 0xFF) > 200 && (argb & 0xFF) < 50) return true;
        }
    }
    return false;
}

std::vector<int> sourceFrames(const AnimatedBitmapData& record) {
    std::vector<int> result;
    // The left edge of each image tells which timeline frame it was drawn from, so the record must
    // come from a clip built with frameMarker(). A zoom or any other content that moves the left
    // edge would spoil the reading.
    for (const auto& image : record.bitmapFrame) result.push_back(markedFrame(image->boundsX));
    return result;
}

class BitmapUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectPools::init(); }
};

TEST_F(BitmapUtilsTest, ImagesCoverTheContentFromFloorToCeiling) {
    struct Case {
        Rectangle content;
        double zoom;
        int left, top, width, height;
    };
    // Left and top are floored, right and bottom are raised to the next whole pixel, and the size
    // is the difference. In the first case x runs from -3.5 to 6.5, giving -4 to 7 and a width of
    // 11; y is 2.25 at both ends, giving 2 to 3 and a height of 1. Rounding the width by itself
    // would give 10 and cut off a column.
    const std::vector<Case> cases = {
        {{-3.5, 2.25, 10, 0}, 1, -4, 2, 11, 1},
        {{10.4, 0, 20.3, 5}, 1, 10, 0, 21, 5},
        {{2, 3, 4, 5}, 1, 2, 3, 4, 5},
        {{-0.5, -0.5, 1, 1}, 1, -1, -1, 2, 2},
        // Nothing to show still gives a 1 x 1 image.
        {{}, 1, 0, 0, 1, 1},
        // The crop is taken after the zoom: 2.5 .. 6.5 wide.
        {{1.25, 0, 2, 2}, 2, 2, 0, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.content.x << ", " << c.content.y << ", " << c.content.width << " x "
                                          << c.content.height << " at " << c.zoom);
        // FixedBounds draws nothing, so the image size can come from the reported bounds alone.
        const auto frame = BitmapUtils::FrameToBitmapWithZoom(std::make_shared<FixedBounds>(c.content), c.zoom);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->boundsX, c.left);
        EXPECT_EQ(frame->boundsY, c.top);
        EXPECT_EQ(frame->bitmapData->width(), c.width);
        EXPECT_EQ(frame->bitmapData->height(), c.height);
        EXPECT_EQ(frame->zoom, c.zoom);
    }
}

TEST_F(BitmapUtilsTest, ContentTooLargeForAnImageIsReportedAndGivesAnEmptyOne) {
    // The capture must exist before the call, as the error is raised while the image is being
    // made.
    const ErrorCapture errors;
    // A width of 9000 is past what an image accepts. The caller still gets a usable 1 x 1 frame
    // along with the error, not a null pointer.
    const auto frame = BitmapUtils::FrameToBitmapWithZoom(std::make_shared<FixedBounds>(Rectangle(0, 0, 9000, 10)));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bitmapData->width(), 1);
    EXPECT_EQ(frame->bitmapData->height(), 1);
    EXPECT_TRUE(errors.contains("Error #2015: Invalid BitmapData."));
}

TEST_F(BitmapUtilsTest, FrameToBitmapDrawsTheContainersContentInItsOwnSpace) {
    auto container = std::make_shared<Sprite>();
    auto child = container->addChild(std::make_shared<Shape>());
    child->graphics().beginFill(RED);
    child->graphics().drawRect(0, 0, 4, 3);
    child->setX(5);
    child->setY(-2);
    // The container's own transform is not part of the image.
    container->setX(100);
    // If the container's scale were applied, the 4 pixel wide child would come out 12 wide; if its
    // position were, the left edge would not be 5.
    container->setScaleX(3);

    const auto frame = BitmapUtils::FrameToBitmap(container);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->boundsX, 5);
    EXPECT_EQ(frame->boundsY, -2);
    // FrameToBitmap takes no zoom, and -1 marks the frame as having none of its own.
    EXPECT_EQ(frame->zoom, -1);
    ASSERT_EQ(frame->bitmapData->width(), 4);
    ASSERT_EQ(frame->bitmapData->height(), 3);
    // Opposite corners are read to show that the fill reaches the whole crop, with no empty row or
    // column left by a wrong offset.
    EXPECT_EQ(frame->bitmapData->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame->bitmapData->getPixel32(3, 2), 0xFFFF0000u);
}

// The library's clips are shared: rasterising one must leave it exactly as it was, so
// that the same clip rasterised again gives the same images.
TEST_F(BitmapUtilsTest, RasterisingLeavesTheClipAsItWas) {
    // The nested clip has two frames with the content in different places, so leaving it on the
    // wrong frame would change the images of the outer clip.
    auto nestedTimeline = ClipBuilder(2).child("", rect(3, 3, RED), {at(1, 1), at(2, 2, 5, 5)}).timeline();
    auto clip = ClipBuilder(3)
                    .frameMarker()
                    .child("nested", [nestedTimeline] { return std::make_shared<MovieClip>(nestedTimeline); },
                           {at(1, 3, -4, 6)})
                    .build();
    auto parent = std::make_shared<Sprite>();
    // A sibling on each side pins the clip at index 1 of 3. Taking it out and adding it back at
    // the end would leave the parent right but the index at 2.
    parent->addChild(std::make_shared<Sprite>());
    parent->addChild(clip);
    parent->addChild(std::make_shared<Sprite>());
    clip->setScaleX(0.5);
    clip->setScaleY(-0.75);
    clip->setRotation(30);
    clip->setX(7);
    clip->setY(-3);
    // Both clips start on frame 2, so finding them on frame 1 later proves a rewind and not just
    // that nothing moved.
    clip->gotoAndStop(2);
    auto nested = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("nested"));
    ASSERT_TRUE(nested);
    nested->gotoAndStop(2);
    const Matrix matrixBefore = clip->matrix();

    // One capture spans all six calls, so an error from any of the entry points fails the test.
    const ErrorCapture errors;
    const auto first = BitmapUtils::MCToAnimatedBitmap(clip, 2);
    const auto second = BitmapUtils::MCToAnimatedBitmap(clip, 2);
    const auto part1 = BitmapUtils::FrameToBitmapWithZoom(clip, 1.5);
    const auto part2 = BitmapUtils::FrameToBitmapWithZoom(clip, 1.5);
    const auto pixels = BitmapUtils::DOToBitmap(clip);
    const auto sprite = BitmapUtils::BitmapFrameByObject(clip);

    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(clip->scaleX(), 0.5);
    EXPECT_EQ(clip->scaleY(), -0.75);
    // Scale is compared exactly, while rotation is allowed the few last-place units of difference
    // that EXPECT_DOUBLE_EQ accepts.
    EXPECT_DOUBLE_EQ(clip->rotation(), 30);
    EXPECT_EQ(clip->matrix(), matrixBefore);
    EXPECT_EQ(clip->parent(), parent.get());
    EXPECT_EQ(parent->getChildIndex(clip), 1);
    EXPECT_EQ(parent->numChildren(), 3);
    // What callers rely on: the clip and its nested clips are left at frame 1.
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(nested->currentFrame(), 1);

    ASSERT_EQ(first->bitmapFrame.size(), 3u);
    ASSERT_EQ(second->bitmapFrame.size(), 3u);
    for (std::size_t i = 0; i < first->bitmapFrame.size(); ++i) {
        // The first run began with the clips on frame 2 and the second with them where the first
        // run left them. Equal images show that the result does not depend on the starting frame.
        EXPECT_TRUE(sameImage(*second->bitmapFrame[i], *first->bitmapFrame[i])) << "image " << i;
    }
    EXPECT_TRUE(sameImage(*part2, *part1));
    EXPECT_TRUE(pixels);
    EXPECT_EQ(sprite->numChildren(), 1);
}

// Drawing through a matrix gives what drawing the transformed object inside a plain
// container gives: rotation dropped and scale multiplied for a part, the whole
// transform with the scale multiplied for an animation.
TEST_F(BitmapUtilsTest, ImagesMatchTheObjectTransformedInsideAContainer) {
    auto transform = [](DisplayObject& object) {
        object.setScaleX(-1.5);
        object.setScaleY(0.5);
        object.setRotation(40);
        object.setX(3.3);
        object.setY(-4);
    };

    auto part = asymmetricShape();
    transform(*part);
    const auto partImage = BitmapUtils::FrameToBitmapWithZoom(part, 2);

    auto expectedPart = asymmetricShape();
    transform(*expectedPart);
    // The part loses its 40 degree turn but keeps its mirrored scale: with zoom 2 the scales
    // become -3 and 1. The position of 3.3, -4 is kept and is not multiplied.
    expectedPart->setRotation(0);
    expectedPart->setScaleX(expectedPart->scaleX() * 2);
    expectedPart->setScaleY(expectedPart->scaleY() * 2);
    auto partWrapper = std::make_shared<Sprite>();
    partWrapper->addChild(expectedPart);
    EXPECT_TRUE(sameImage(*partImage, *BitmapUtils::FrameToBitmap(partWrapper)));

    // The builder is kept in a variable because build() is called twice. The lambda makes a new
    // shape for each clip, so the expected clip can be scaled and stepped without touching the one
    // under test.
    ClipBuilder builder(3);
    builder.frameMarker().child("", [] { return std::static_pointer_cast<DisplayObject>(asymmetricShape()); },
                                {at(1, 3, 1, 2)});
    auto clip = builder.build();
    transform(*clip);
    const auto record = BitmapUtils::MCToAnimatedBitmap(clip, 1.5);
    EXPECT_EQ(record->zoom, 1.5);

    auto expectedClip = builder.build();
    transform(*expectedClip);
    // Unlike the part above, the animation keeps its rotation; zoom 1.5 turns the scales into
    // -2.25 and 0.75.
    expectedClip->setScaleX(expectedClip->scaleX() * 1.5);
    expectedClip->setScaleY(expectedClip->scaleY() * 1.5);
    auto clipWrapper = std::make_shared<Sprite>();
    clipWrapper->addChild(expectedClip);
    ASSERT_EQ(record->bitmapFrame.size(), 3u);
    for (int frame = 1; frame <= 3; ++frame) {
        // FrameToBitmap draws the wrapper's content as it currently stands, so the clip has to be
        // moved to the frame before each comparison. Frames count from 1, images from 0.
        expectedClip->gotoAndStop(frame);
        EXPECT_TRUE(sameImage(*record->bitmapFrame[static_cast<std::size_t>(frame - 1)],
                              *BitmapUtils::FrameToBitmap(clipWrapper)))
            << "frame " << frame;
    }
}

TEST_F(BitmapUtilsTest, FramesAfterFinalReuseImagesExceptInVariableSegments) {
    struct Case {
        std::string name;
        int totalFrames;
        std::map<int, std::string> labels;
        std::vector<int> frames;
        // The timeline frame each distinct image was drawn from.
        std::vector<int> drawnFrom;
    };
    // Up to and including "final" each frame gets its own image. Later frames reuse those by
    // (frame - 1) mod the final frame, except inside a varstart to varend stretch, whose frames,
    // the varend one included, are drawn anew. In "segment after final" frame 4 gives 3 mod 3 = 0,
    // frames 5 and 6 add images 3 and 4, and frame 7 gives 6 mod 3 = 0, so the stretch does not
    // shift the cycle.
    const std::vector<Case> cases = {
        {"no final", 4, {}, {0, 1, 2, 3}, {1, 2, 3, 4}},
        {"final on 3", 6, {{3, "final"}}, {0, 1, 2, 0, 1, 2}, {1, 2, 3}},
        {"segment after final",
         9,
         {{3, "final"}, {5, "varstart"}, {6, "varend"}},
         {0, 1, 2, 0, 3, 4, 0, 1, 2},
         {1, 2, 3, 5, 6}},
        {"final on 1", 4, {{1, "final"}}, {0, 0, 0, 0}, {1}},
        {"final_x is no final", 4, {{2, "final_x"}}, {0, 1, 2, 3}, {1, 2, 3, 4}},
        // The current label carries over unlabelled frames; the segment tests are prefixes.
        {"long segment",
         8,
         {{2, "final"}, {4, "varstart_a"}, {6, "varend_b"}},
         {0, 1, 0, 2, 3, 4, 0, 1},
         {1, 2, 4, 5, 6}},
        {"one frame", 1, {}, {0}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipBuilder builder(c.totalFrames);
        builder.frameMarker();
        for (const auto& [frame, text] : c.labels) builder.label(frame, text);
        const auto record = BitmapUtils::MCToAnimatedBitmap(builder.build());
        EXPECT_EQ(record->frames, c.frames);
        EXPECT_EQ(sourceFrames(*record), c.drawnFrom);
        // The rasteriser leaves totalFrames and name at their defaults; the timeline's length can
        // be read from the size of frames.
        EXPECT_EQ(record->totalFrames, 0);
        EXPECT_TRUE(record->name.empty());
    }
}

TEST_F(BitmapUtilsTest, LabelsAreCutBeforeTheFirstUnderscoreAndKeptByFrameFromOne) {
    const auto record = BitmapUtils::MCToAnimatedBitmap(ClipBuilder(6)
                                                            .frameMarker()
                                                            .label(1, "idle")
                                                            .label(2, "run_fast")
                                                            .label(3, "final_x")
                                                            .label(5, "a_b_c")
                                                            .label(6, "")
                                                            .build());
    // Frame 4 has no label and frame 6 an empty one, and neither gets an entry. "final_x" is
    // stored as "final", although the table above shows that the uncut text does not end the run
    // of distinct images.
    const std::map<int, std::string> expected = {{1, "idle"}, {2, "run"}, {3, "final"}, {5, "a"}};
    EXPECT_EQ(record->labels, expected);
}

TEST_F(BitmapUtilsTest, GlowChildGivesAGlowImageForEveryImage) {
    // The glow is bigger than the body and stands out in red.
    auto clip = ClipBuilder(5)
                    .label(2, "final")
                    .label(4, "varstart")
                    .child("body", rect(10, 10, BLUE), {at(1, 5)})
                    .child("Glow", rect(16, 12, RED), {at(1, 5, -3, -1)})
                    .build();
    auto glow = clip->getChildByName("Glow");
    ASSERT_TRUE(glow);
    // A glow that code had hidden stays hidden afterwards.
    glow->setVisible(false);

    const auto record = BitmapUtils::MCToAnimatedBitmap(clip, 1);
    EXPECT_TRUE(record->hasGlow);
    // Frame 3 comes after "final" and reuses image 0. No varend follows "varstart", so the stretch
    // runs to the last frame and frame 5 gets an image too.
    ASSERT_EQ(record->bitmapFrame.size(), 4u);  // frames 1, 2, 4, 5
    ASSERT_EQ(record->glowFrames.size(), record->bitmapFrame.size());
    for (std::size_t i = 0; i < record->bitmapFrame.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(showsRed(*record->bitmapFrame[i]->bitmapData));
        EXPECT_TRUE(showsRed(*record->glowFrames[i]->bitmapData));
    }
    // These are the glow's 16 x 12 and not the body's 10 x 10, so the maxima cannot be taken from
    // the body alone.
    EXPECT_EQ(record->maxWidth, 16);
    EXPECT_EQ(record->maxHeight, 12);
    EXPECT_FALSE(glow->visible());

    const auto plain = BitmapUtils::MCToAnimatedBitmap(ClipBuilder(2).frameMarker().build());
    EXPECT_FALSE(plain->hasGlow);
    EXPECT_TRUE(plain->glowFrames.empty());
}

TEST_F(BitmapUtilsTest, HeroOnFrameOneGivesCameraPointsTruncatedTowardZero) {
    auto withHero = ClipBuilder(2)
                        .child("body", rect(10, 10, BLUE), {at(1, 2)})
                        .child("Hero", rect(0, 0, RED), {at(1, 1, 12.9, -3.7), at(2, 2, -12.9, 3.7)})
                        .build();
    withHero->setScaleX(3);  // the camera point stays in the clip's own units
    // Neither the zoom of 2 nor the scale of 3 may enter the camera point, so 12.9 gives 12 and
    // not 25 or 38.
    const auto record = BitmapUtils::MCToAnimatedBitmap(withHero, 2);
    EXPECT_TRUE(record->hasCamera);
    ASSERT_EQ(record->bitmapFrame.size(), 2u);
    EXPECT_EQ(record->bitmapFrame[0]->camX, 12);
    EXPECT_EQ(record->bitmapFrame[0]->camY, -3);
    EXPECT_EQ(record->bitmapFrame[1]->camX, -12);
    EXPECT_EQ(record->bitmapFrame[1]->camY, 3);

    // Only frame 1 decides.
    auto heroLater = ClipBuilder(2)
                         .child("body", rect(10, 10, BLUE), {at(1, 2)})
                         .child("Hero", rect(0, 0, RED), {at(2, 2, 5, 5)})
                         .build();
    const auto without = BitmapUtils::MCToAnimatedBitmap(heroLater);
    EXPECT_FALSE(without->hasCamera);
    // Frame 2 does have a Hero at 5, 5, yet its camera point stays 0 because the choice was made
    // on frame 1.
    EXPECT_EQ(without->bitmapFrame[1]->camX, 0);
}

TEST_F(BitmapUtilsTest, RecordKeepsTheZoomAndTheLargestImage) {
    auto clip = ClipBuilder(2)
                    .child("small", rect(4, 3, BLUE), {at(1, 1)})
                    .child("large", rect(6, 9, BLUE), {at(2, 2)})
                    .build();
    const auto record = BitmapUtils::MCToAnimatedBitmap(clip, 2);
    EXPECT_EQ(record->zoom, 2);
    // Width and height are those of the zoomed images: frame 1 gives 8 x 6 and frame 2 gives 12 x
    // 18.
    EXPECT_EQ(record->maxWidth, 12);
    EXPECT_EQ(record->maxHeight, 18);
    // For an animation the zoom is kept once, on the record; the single images carry -1.
    for (const auto& image : record->bitmapFrame) EXPECT_EQ(image->zoom, -1);
    EXPECT_EQ(record->bitmapFrame[0]->bitmapData->width(), 8);
}

TEST_F(BitmapUtilsTest, BitmapFrameByObjectShowsOneSmoothedBitmapWhereTheContentWas) {
    auto view = std::make_shared<Sprite>();
    auto child = view->addChild(std::make_shared<Shape>());
    child->graphics().beginFill(BLUE);
    child->graphics().drawRect(0, 0, 5, 5);
    child->setX(-7.5);
    child->setY(3);
    auto owner = std::make_shared<Sprite>();
    owner->addChild(view);

    const auto sprite = BitmapUtils::BitmapFrameByObject(view);
    ASSERT_EQ(sprite->numChildren(), 1);
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(sprite->getChildAt(0));
    ASSERT_TRUE(bitmap);
    // The content runs from -7.5 to -2.5, which is widened to -8 to -2. The bitmap is therefore 6
    // wide and has to sit at -8 for the content to appear where it was.
    EXPECT_EQ(bitmap->x(), -8);
    EXPECT_EQ(bitmap->y(), 3);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(bitmap->pixelSnapping(), PixelSnapping::Auto);
    EXPECT_EQ(bitmap->bitmapData()->width(), 6);
    EXPECT_EQ(view->parent(), owner.get());

    // A null object gives an empty sprite here, so callers can add the result to a parent
    // unchecked, whereas the functions that return images or records give null.
    EXPECT_EQ(BitmapUtils::BitmapFrameByObject(nullptr)->numChildren(), 0);
}

// The asset stays in its library as it was: other users get the same clip.
TEST_F(BitmapUtilsTest, BitmapFrameByIdShowsTheAssetAsItStandsInItsLibrary) {
    ASSERT_TRUE(test_library::loadPermanent(
        "bitmaputils_test",
        {test_library::symbol("bu_asset", 2,
                              {test_library::rectangle("", 8, 5, 0xFF2255DD, {test_library::at(1, 2, -2.5, 1)})})}));
    const auto asset = AssetsLibrary::getInstance().getAsset("bu_asset", {});
    ASSERT_TRUE(asset);
    // Parent and index are noted before rasterising, to show afterwards that the asset was neither
    // moved out nor reordered.
    const auto* root = asset->parent();
    const int index = root->getChildIndex(asset);

    const auto sprite = BitmapUtils::BitmapFrameById("bu_asset", {});
    ASSERT_EQ(sprite->numChildren(), 1);
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(sprite->getChildAt(0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->x(), -3);
    EXPECT_EQ(bitmap->y(), 1);
    // The rectangle runs from -2.5 to 5.5, widened to -3 to 6, hence 9 wide. Vertically it lies on
    // whole pixels and keeps its 5.
    EXPECT_EQ(bitmap->bitmapData()->width(), 9);
    EXPECT_EQ(bitmap->bitmapData()->height(), 5);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(asset->parent(), root);
    EXPECT_EQ(root->getChildIndex(asset), index);

    const ErrorCapture errors;
    EXPECT_EQ(BitmapUtils::BitmapFrameById("bu_nothing", {})->numChildren(), 0);
    // The whole list is compared, so an unknown id must give exactly one message with this text.
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"no asset find MCbu_nothing"});
}

// With every pooled matrix out the rasteriser still draws (the pool reports its
// exhaustion), and it never keeps one of them.
TEST_F(BitmapUtilsTest, WorksWithThePoolExhaustedAndGivesItsMatrixBack) {
    const auto clip = ClipBuilder(3).frameMarker().build();
    const auto reference = BitmapUtils::MCToAnimatedBitmap(clip);
    // The reference run has already borrowed and returned its matrix; a leak would show here as a
    // count above 0.
    EXPECT_EQ(ObjectPools::MatrixPool.usedCount(), 0);

    std::vector<std::shared_ptr<Matrix>> out;
    for (int i = 0; i < ObjectPools::MATRICES; ++i) out.push_back(ObjectPools::borrowMatrix());
    // The capture starts after the borrowing loop, so the exhaustion message can come only from
    // the rasteriser's own request.
    ErrorCapture errors;
    const auto record = BitmapUtils::MCToAnimatedBitmap(clip);
    EXPECT_TRUE(errors.contains("object pool exhausted"));
    for (auto& matrix : out) ObjectPools::returnMatrix(matrix);

    ASSERT_EQ(record->bitmapFrame.size(), reference->bitmapFrame.size());
    for (std::size_t i = 0; i < record->bitmapFrame.size(); ++i) {
        // Whatever matrix is used when the pool is empty must give the same pixels as a pooled
        // one.
        EXPECT_TRUE(sameImage(*record->bitmapFrame[i], *reference->bitmapFrame[i]));
    }
}

TEST_F(BitmapUtilsTest, NothingToRasteriseGivesNothing) {
    EXPECT_FALSE(BitmapUtils::MCToAnimatedBitmap(nullptr));
    EXPECT_FALSE(BitmapUtils::FrameToBitmapWithZoom(nullptr));
    EXPECT_FALSE(BitmapUtils::FrameToBitmap(nullptr));
    EXPECT_FALSE(BitmapUtils::DOToBitmap(nullptr));
}

TEST_F(BitmapUtilsTest, RasterisedClipMatchesGolden) {
    auto circle = [] {
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(0x33AA55, 0.8);
        shape->graphics().drawCircle(0, 0, 6);
        return std::static_pointer_cast<DisplayObject>(shape);
    };
    Matrix turned;
    turned.createBox(1, 1, 0.4, 4, 2);
    // The placement's matrix and alpha are replaced by hand, since at() is given just frames and a
    // position here.
    auto placed = at(1, 1);
    placed.matrix = turned;
    placed.alpha = 0.6;
    // Three overlapping cases go into one image: a turned, part-transparent rectangle, a
    // part-transparent circle at a fractional position, and an opaque square reaching left of the
    // origin. Zoom 2 is applied on top, so blending, edge smoothing and the crop offset all affect
    // the golden pixels.
    auto clip = ClipBuilder(1)
                    .child("", rect(14, 9, 0x2255DD), {placed})
                    .child("", circle, {at(1, 1, 15.5, 12.25)})
                    .child("", rect(3, 3, 0xEE3311), {at(1, 1, -2, 10)})
                    .build();
    const auto record = BitmapUtils::MCToAnimatedBitmap(clip, 2);
    ASSERT_EQ(record->bitmapFrame.size(), 1u);
    EXPECT_TRUE(test_support::matchesGolden(*record->bitmapFrame[0]->bitmapData, "bitmaputils_clip"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
