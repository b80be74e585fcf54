/*
 * These tests draw small display trees into bitmaps and check the resulting pixels. Most go
 * through BitmapData::draw(), which paints over what the target already holds; the last two go
 * through Renderer::render(), which clears the frame to the stage's background first. The helpers
 * build tiny sources with known colours and read back the premultiplied words. Opaque and empty
 * pixels are compared exactly, while blended ones get a tolerance for rounding. Each test builds
 * its own scene and targets, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "RendererScenes.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/GoldenImage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;

// With full alpha, premultiplying changes nothing, so these serve both as input to setPixel32()
// and as the value raw() is expected to return.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// Raw premultiplied pixel, as pixman left it.
std::uint32_t raw(const BitmapData& data, int x, int y) { return data.data()[y * data.stride() / 4 + x]; }

// Four different colours, red and green above blue and white, so that a wrong turn, mirroring or
// offset shows up as a wrong colour.
std::shared_ptr<BitmapData> quad() {
    auto data = std::make_shared<BitmapData>(2, 2, true, 0);
    data->setPixel32(0, 0, RED);
    data->setPixel32(1, 0, GREEN);
    data->setPixel32(0, 1, BLUE);
    data->setPixel32(1, 1, WHITE);
    return data;
}

std::shared_ptr<BitmapData> solid(int w, int h, std::uint32_t argb) {
    return std::make_shared<BitmapData>(w, h, true, argb);
}

// The rectangle is placed in the shape's own coordinates, and setX() or setRotation() act on top
// of that. Starting at (-10, -10) with a size of 20 therefore makes the shape turn around its
// centre.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(rgb, alpha);
    shape->graphics().drawRect(x, y, w, h);
    return shape;
}

// Channels within a tolerance, premultiplied.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
    // Bytes are compared one at a time because a difference of whole words would mislead: 0x0100
    // and 0x00FF differ by 1 as numbers, but by 255 in their lowest channel.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(RendererTest, ScaledAndRotatedBitmapLandsOnTheExpectedPixels) {
    Sprite root;
    auto bitmap = root.addChild(std::make_shared<Bitmap>(quad()));
    bitmap->setScaleX(2);
    bitmap->setScaleY(2);
    bitmap->setRotation(90);
    // The turn swings the bitmap to the left of its origin, so x = 10 brings it back into the
    // target. Source pixel (sx, sy) then covers two pixels leftwards from 10 - 2 * sy and two
    // downwards from 2 * sx: blue at (0, 1) fills x 6 to 7, y 0 to 1.
    bitmap->setX(10);
    BitmapData target(12, 6, true, 0);
    target.draw(root);
    // A quarter turn clockwise: the left column of the source becomes the top row, read
    // from right to left, and every source pixel covers 2x2 target pixels.
    const char* expected[] = {
        "......BBRR..", "......BBRR..", "......WWGG..", "......WWGG..", "............", "............",
    };
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            std::uint32_t want = 0;
            switch (expected[y][x]) {
                case 'R': want = RED; break;
                case 'G': want = GREEN; break;
                case 'B': want = BLUE; break;
                case 'W': want = WHITE; break;
                // A dot keeps want at 0, so pixels beside the bitmap must have stayed clear.
                default: break;
            }
            EXPECT_EQ(raw(target, x, y), want) << x << "," << y;
        }
    }
}

TEST(RendererTest, NestedMatricesAndAlphasCompose) {
    Sprite root;
    auto outer = root.addChild(std::make_shared<Sprite>());
    outer->setX(5);
    outer->setScaleX(2);
    outer->setAlpha(0.5);
    auto bitmap = outer->addChild(std::make_shared<Bitmap>(solid(1, 1, WHITE)));
    // The parent's scale applies to this offset too: the left edge is 5 + 2 * 1 = 7 and the width
    // 2, so pixels 7 and 8 are covered. The alphas multiply to 0.25, which makes premultiplied
    // white 0x40 in all four channels.
    bitmap->setX(1);
    bitmap->setAlpha(0.5);
    BitmapData target(10, 1, true, 0);
    target.draw(root);
    EXPECT_EQ(raw(target, 6, 0), 0u);
    EXPECT_TRUE(near(raw(target, 7, 0), 0x40404040));
    EXPECT_TRUE(near(raw(target, 8, 0), 0x40404040));
    EXPECT_EQ(raw(target, 9, 0), 0u);
}

TEST(RendererTest, ColourTransformsMultiplyAndOffset) {
    Sprite root;
    auto bitmap = root.addChild(std::make_shared<Bitmap>(solid(1, 1, 0xFF804020)));
    BitmapData target(1, 1, false, 0xFF0000FF);

    bitmap->setColorTransform(ColorTransform(0.5, 1, 0.5, 0.5));
    target.draw(root);
    // Source times (0.25, 0.5, 0.25, 0.5) over blue that keeps half of itself.
    EXPECT_TRUE(near(raw(target, 0, 0), 0xFF202087, 1));

    // Offsets change the unmultiplied colour, transparent pixels included.
    auto faded = std::make_shared<BitmapData>(2, 1, true, 0);
    // Half transparent black: the offset lifts red to 255, and premultiplying by alpha 0x80 gives
    // 0x80. The other pixel has alpha 0, so its raised red multiplies back to 0.
    faded->setPixel32(0, 0, 0x80000000);
    bitmap->setBitmapData(faded);
    bitmap->setColorTransform(ColorTransform(1, 1, 1, 1, 255, 0, 0, 0));
    BitmapData clear(2, 1, true, 0);
    clear.draw(root);
    EXPECT_TRUE(near(raw(clear, 0, 0), 0x80800000));
    EXPECT_EQ(raw(clear, 1, 0), 0u);

    // The parent's transform applies after the child's; a fill takes them exactly.
    Sprite holder;
    auto parent = holder.addChild(std::make_shared<Sprite>());
    parent->setColorTransform(ColorTransform(0, 1, 1, 1, 10, 0, 0, 0));
    auto fill = parent->addChild(rect(0, 0, 1, 1, 0x000000));
    // The order shows in the result: applied the other way round, red would be 0 * 0 + 10 + 100 =
    // 110, or 0x6E, instead of 0x0A.
    fill->setColorTransform(ColorTransform(1, 1, 1, 1, 100, 0, 0, 0));
    BitmapData tinted(1, 1, true, 0);
    tinted.draw(holder);
    EXPECT_EQ(raw(tinted, 0, 0), 0xFF0A0000u);  // (0 + 100) * 0 + 10
}

TEST(RendererTest, MaskClipsAndIsNotDrawnItself) {
    Sprite root;
    auto picture = root.addChild(std::make_shared<Bitmap>(solid(8, 8, RED)));
    // Green, unlike the picture, so a mask drawn as an ordinary child would fail the exact
    // comparison with red.
    auto mask = root.addChild(rect(2, 3, 4, 2, 0x00FF00));
    picture->setMask(mask);
    BitmapData target(8, 8, true, 0);
    target.draw(root);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(raw(target, x, y), inside ? RED : 0u) << x << "," << y;
        }
    }
    // A mask that moves moves the window.
    mask->setX(-2);
    // A fresh target, since red from the first draw would otherwise remain at (4, 3). The window
    // now spans x 0 to 3.
    BitmapData moved(8, 8, true, 0);
    moved.draw(root);
    EXPECT_EQ(raw(moved, 0, 3), RED);
    EXPECT_EQ(raw(moved, 4, 3), 0u);
}

TEST(RendererTest, FillsAxisAlignedAndRotated) {
    Sprite root;
    auto square = root.addChild(rect(1, 1, 3, 2, 0x0000FF));
    auto translucent = root.addChild(rect(0, 0, 2, 2, 0xFF0000, 0.5));
    BitmapData target(6, 4, true, 0);
    target.draw(root);
    EXPECT_EQ(raw(target, 2, 1), 0xFF0000FFu);
    EXPECT_EQ(raw(target, 3, 2), 0xFF0000FFu);
    EXPECT_EQ(raw(target, 4, 2), 0u);
    EXPECT_TRUE(near(raw(target, 0, 0), 0x80800000));
    // Red at alpha 0x80 lies over opaque blue, which keeps the other 0x7F; the later child is on
    // top.
    EXPECT_TRUE(near(raw(target, 1, 1), 0xFF80007F));

    // A diamond: a square turned by 45 degrees around its centre.
    Sprite turned;
    auto diamond = turned.addChild(rect(-10, -10, 20, 20, 0xFFFFFF));
    diamond->setRotation(45);
    diamond->setX(20);
    diamond->setY(20);
    BitmapData canvas(40, 40, true, 0);
    canvas.draw(turned);
    EXPECT_EQ(raw(canvas, 20, 20), WHITE);
    // A point is inside while its horizontal and vertical distances from the centre add up to less
    // than 14.1. This pixel's farthest corner, (21, 7), gives 1 + 13 = 14, so it is covered whole
    // and exactly white.
    EXPECT_EQ(raw(canvas, 20, 7), WHITE);  // 14.1 up the vertical diagonal
    EXPECT_EQ(raw(canvas, 10, 10), 0u);    // the square's corner would be here
    EXPECT_EQ(raw(canvas, 20, 3), 0u);
}

TEST(RendererTest, PixelSnappingAndSmoothing) {
    Sprite root;
    auto bitmap = root.addChild(std::make_shared<Bitmap>(solid(2, 1, WHITE)));
    // Snapping moves 1.4 to 1, so the two source pixels fill pixels 1 and 2 without blending.
    bitmap->setX(1.4);
    BitmapData snapped(5, 1, true, 0);
    snapped.draw(root);
    EXPECT_EQ(raw(snapped, 0, 0), 0u);
    EXPECT_EQ(raw(snapped, 1, 0), WHITE);
    EXPECT_EQ(raw(snapped, 2, 0), WHITE);
    EXPECT_EQ(raw(snapped, 3, 0), 0u);

    bitmap->setPixelSnapping(PixelSnapping::Never);
    bitmap->setSmoothing(true);
    BitmapData smooth(5, 1, true, 0);
    smooth.draw(root);
    // Unsnapped, the bitmap spans 1.4 to 3.4 and covers pixel 1 only in part. The top byte is its
    // alpha.
    const std::uint32_t edge = raw(smooth, 1, 0) >> 24;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 255u);  // blended at the fractional edge
    EXPECT_EQ(raw(smooth, 2, 0), WHITE);
}

TEST(RendererTest, SkipsWhatCannotShowAndHonoursTheClip) {
    Sprite root;
    root.setVisible(false);  // the root's own state does not matter to draw()
    // Were this offset applied, the children at x = 0 would land far outside the 4 pixel wide
    // target.
    root.setX(50);
    auto hidden = root.addChild(rect(0, 0, 4, 4, 0xFF0000));
    hidden->setVisible(false);
    auto transparent = root.addChild(rect(0, 0, 4, 4, 0x00FF00));
    transparent->setAlpha(0);
    auto disposed = std::make_shared<BitmapData>(4, 4);
    disposed->dispose();
    root.addChild(std::make_shared<Bitmap>(disposed));
    root.addChild(std::make_shared<Bitmap>());
    auto far = root.addChild(std::make_shared<Bitmap>(solid(4, 4, WHITE)));
    // Well outside pixman's 16.16 fixed point, which ends near 32768.
    far->setX(-1e7);
    // Transforms that overflow or vanish leave nothing behind and break nothing.
    auto huge = root.addChild(std::make_shared<Sprite>());
    huge->setScaleX(1e200);
    huge->setRotation(30);
    huge->addChild(rect(0, 0, 4, 4, 0xFF0000))->setScaleY(1e200);
    // The two horizontal scales multiply to 1e400, past the largest double of about 1.8e308, so
    // the combined matrix is no longer finite.
    huge->addChild(std::make_shared<Bitmap>(solid(4, 4, RED)))->setScaleX(1e200);
    auto tiny = root.addChild(std::make_shared<Bitmap>(solid(4, 4, RED)));
    tiny->setScaleX(1e-12);
    tiny->setRotation(10);
    // Added last and therefore on top: finding its blue shows that the children before it did not
    // stop the drawing.
    auto visible = root.addChild(rect(0, 0, 4, 4, 0x0000FF));

    BitmapData target(4, 4, true, 0);
    // The clip spans x 1 to 2 and reaches below the target, whose last row ends it. Hence (2, 3)
    // is drawn and (3, 3) is not.
    target.draw(root, Matrix(), std::nullopt, Rectangle(1, 1, 2, 10));
    EXPECT_EQ(raw(target, 0, 0), 0u);
    EXPECT_EQ(raw(target, 1, 1), BLUE);
    EXPECT_EQ(raw(target, 2, 3), BLUE);
    EXPECT_EQ(raw(target, 3, 3), 0u);
}

TEST(RendererTest, DrawsBitmapDataThroughAMatrixAndOntoItself) {
    BitmapData target(4, 4, true, 0);
    target.draw(*quad(), Matrix(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(raw(target, 1, 1), RED);
    EXPECT_EQ(raw(target, 3, 3), WHITE);

    // Source and target overlap: the copy is written to x 2 to 3, y 0 to 1, which is also part of
    // what it reads. Both pixels checked there were green before, while (3, 3) lies outside the
    // copy and keeps its white.
    target.draw(target, Matrix(0.5, 0, 0, 0.5, 2, 0));  // a shrunken copy of itself, top right
    EXPECT_EQ(raw(target, 2, 0), RED);
    EXPECT_EQ(raw(target, 3, 1), WHITE);
    EXPECT_EQ(raw(target, 3, 3), WHITE);
}

TEST(RendererTest, StageFrameClearsToTheBackgroundFirst) {
    Stage stage(6, 4, 0x336699);
    stage.addChild(rect(2, 0, 2, 2, 0xFF0000));
    BitmapData frame(6, 4, false, 0);
    // Stands for what an earlier frame left behind. The rectangle does not reach it, so only the
    // clearing can replace it.
    frame.setPixel32(0, 3, GREEN);
    Renderer renderer;
    renderer.render(stage, frame);
    EXPECT_EQ(raw(frame, 0, 3), 0xFF336699u);
    EXPECT_EQ(raw(frame, 2, 1), RED);
    EXPECT_EQ(frame.getPixel32(5, 0), 0xFF336699u);
}

TEST(RendererTest, GoldenScene) {
    // The scene's positions are laid out for this size. Changing the size, the background or
    // buildGoldenScene() changes the picture that is compared with the stored one.
    Stage stage(96, 64, 0x203040);
    scenes::buildGoldenScene(stage);

    BitmapData frame(96, 64, false, 0);
    Renderer().render(stage, frame);
    EXPECT_TRUE(test_support::matchesGolden(frame, "renderer_scene", 2, 4));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
