/*
 * Compares two ways of drawing the same bitmaps: a renderer as it comes and one with its fast
 * paths switched off. Both draw onto equal copies of a patterned backdrop, and the results are
 * compared channel by channel, with a small difference allowed. The cases come from a fixed table,
 * from seeded random draws and from a display tree with a mask and a tint. The last test redraws a
 * source after changing its pixels, to catch a mirrored copy left from before the change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/io/PixelBuffer.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The renderer's own paths for turned and mirrored bitmaps against pixman's general
// paths, which draw the same pixels by the book.

using namespace platform::display;

// Noise with transparent holes and translucent pixels: any shift of a sample position by
// a fraction of a pixel changes some pixel by far more than the tolerance.
std::shared_ptr<BitmapData> noise(int width, int height, bool transparent = true, std::uint32_t seed = 7) {
    std::mt19937 random(seed);
    auto data = std::make_shared<BitmapData>(width, height, transparent, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = random();
            const std::uint32_t kind = random() % 4;
            if (kind == 0) argb &= 0x00FFFFFF;         // a hole
            if (kind == 1) argb |= 0xFF000000;         // opaque; otherwise translucent
            // This comes last so that it also undoes a hole: the first pixel ends with an alpha of
            // at least 0xC0. Otherwise a 1 by 1 source could be wholly transparent and the check
            // that something was drawn would fail.
            if (x == 0 && y == 0) argb |= 0xC0000000;  // a one-pixel source shows
            data->setPixel32(x, y, argb);
        }
    }
    return data;
}

// A target that is not blank, partly translucent, so that the blend shows too.
std::shared_ptr<BitmapData> backdrop(int width, int height) {
    auto data = std::make_shared<BitmapData>(width, height, true, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = (x + y) % 3 == 0 ? 0x80 : 0xFF;
            data->setPixel32(x, y, a << 24 | static_cast<std::uint32_t>(x * 5 % 256) << 16 | (y * 7 % 256) << 8 | 0x40);
        }
    }
    return data;
}

struct Comparison {
    int largest = 0;    // the largest difference of a channel
    int differing = 0;  // pixels that differ at all
    int drawn = 0;      // pixels the draw changed
    std::string where;  // the first pixel with the largest difference
};

Comparison compare(const BitmapData& fast, const BitmapData& reference, const BitmapData& before) {
    Comparison c;
    const std::uint32_t* f = fast.data();
    const std::uint32_t* r = reference.data();
    const std::uint32_t* b = before.data();
    const int width = fast.width();
    // Runs through the pixels as one block, which is right only while rows have no padding, that
    // is, with a stride of width * 4.
    for (int i = 0, n = width * fast.height(); i < n; ++i) {
        if (f[i] != b[i]) ++c.drawn;
        if (f[i] == r[i]) continue;
        ++c.differing;
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((f[i] >> shift) & 0xFF) - static_cast<int>((r[i] >> shift) & 0xFF));
            // Strictly greater, so where keeps the first pixel to reach the largest difference; it
            // stays empty when the bitmaps are equal.
            if (d > c.largest) {
                c.largest = d;
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): 0x%08X, reference 0x%08X", i % width, i / width, f[i],
                              r[i]);
                c.where = text;
            }
        }
    }
    return c;
}

// Draws with the fast paths and with pixman's alone onto copies of the same backdrop.
Comparison drawBoth(const std::function<void(Renderer&, BitmapData&)>& draw, int width = 64, int height = 48) {
    const auto before = backdrop(width, height);
    BitmapData fast(before->toPixelBuffer());
    BitmapData reference(before->toPixelBuffer());
    Renderer fastRenderer;
    Renderer referenceRenderer;
    referenceRenderer.setFastPaths(false);
    // The callback runs twice, once for each renderer, so it must draw the same both times:
    // sources are made outside it, and a display tree is built anew inside it from fixed values.
    draw(fastRenderer, fast);
    draw(referenceRenderer, reference);
    return compare(fast, reference, *before);
}

constexpr int kTolerance = 2;

struct Case {
    const char* name;
    int width, height;  // of the source
    double scaleX, scaleY, degrees, x, y;
    double alpha = 1;
    bool smooth = true;
    bool opaque = false;
    std::optional<Rectangle> clip = std::nullopt;
};

std::string describe(const Case& c, const Comparison& result) {
    return std::string(c.name) + ": largest difference " + std::to_string(result.largest) + " at " + result.where +
           ", " + std::to_string(result.differing) + " pixels differ, " + std::to_string(result.drawn) + " drawn";
}

TEST(RendererFastPathTest, DrawsTheSamePixelsAsPixmansGeneralPaths) {
    // A negative scale draws leftwards from x: mirrored by whole steps, the 20 columns placed at x
    // = 40 cover 20 to 40. At 40.5 the samples fall halfway between source pixels, and 89.999 and
    // 0.01 degrees lie just beside a quarter turn and upright. Reduced by 0.06 and 0.07, the 200
    // by 150 source shrinks to about 12 by 10.5 pixels.
    const Case cases[] = {
        {"turned", 20, 14, 1, 1, 30, 30, 6},
        {"turned with alpha", 20, 14, 1.3, 0.8, -50, 24, 20, 0.6},
        {"turned, opaque source", 20, 14, 1.2, 1.2, 123, 40, 30, 0.8, true, true},
        {"turned, nearest", 20, 14, 1.7, 1.1, 21, 30, 4, 1, false},
        {"turned, nearest with alpha", 20, 14, 0.9, 2.1, 200, 40, 40, 0.3, false},
        {"mirrored", 20, 14, -1.5, 1.5, 0, 50, 4, 0.5},
        {"mirrored, whole steps", 20, 14, -1, 1, 0, 40, 4},
        {"mirrored between pixels", 20, 14, -1, 1, 0, 40.5, 4.5},
        {"mirrored, nearest between pixels", 20, 14, -1, 1, 0, 40.5, 4.5, 1, false},
        {"mirrored, nearest, scaled", 20, 14, -2.5, 1.5, 0, 60.25, 3, 0.7, false},
        {"mirrored, opaque", 20, 14, -0.75, 2, 0, 30, 1, 1, true, true},
        {"mirrored both ways", 20, 14, -1.25, -1.5, 0, 40, 40},
        {"mirrored and turned", 20, 14, -1.2, 1, 20, 40, 10, 0.9},
        {"a half turn", 20, 14, 1, 1, 180, 40, 30},
        {"nearly a quarter turn", 20, 14, 1, 1, 89.999, 30, 5},
        {"a quarter turn back", 20, 14, 1, 1, -90, 20, 40},
        {"a hair off upright", 20, 14, 1, 1, 0.01, 10, 10},
        {"one pixel", 1, 1, 9, 7, 33, 30, 10},
        {"one pixel, nearest", 1, 1, 9, 7, 33, 30, 10, 1, false},
        {"a column", 1, 17, 3, 2, 10, 30, 4},
        {"a row", 23, 1, 2, 5, -35, 10, 30, 0.8},
        {"much enlarged", 5, 4, 11, 9, 17, 30, -6},
        {"much reduced", 200, 150, 0.06, 0.07, 40, 30, 20},
        {"partly off the target", 20, 14, 2.5, 2.5, 60, -8, -10},
        {"off the far corner", 20, 14, 2, 2, 10, 50, 38},
        {"clipped", 20, 14, 2, 2, 25, 30, 2, 1, true, false, Rectangle(20, 8, 22.5, 17)},
        {"clipped, mirrored", 20, 14, -2, 2, 0, 60, 2, 0.5, true, false, Rectangle(21.5, 3, 20, 17)},
    };
    for (const Case& c : cases) {
        const auto source = noise(c.width, c.height, !c.opaque);
        Matrix m;
        m.createBox(c.scaleX, c.scaleY, c.degrees * std::numbers::pi / 180, c.x, c.y);
        const Comparison result = drawBoth([&](Renderer& renderer, BitmapData& target) {
            renderer.render(*source, target, m, ColorTransform(1, 1, 1, c.alpha), c.clip, c.smooth);
        });
        EXPECT_LE(result.largest, kTolerance) << describe(c, result);
        // If both renderers drew nothing, both targets would still equal the backdrop and the
        // check above would pass.
        EXPECT_GT(result.drawn, 0) << describe(c, result);
    }
}

// Many small sources at random sizes, turns, scales and places, a quarter of them
// upright, so that every way a row can meet the edges of a source comes up.
TEST(RendererFastPathTest, RandomDrawsAgree) {
    std::mt19937 random(2436);
    auto between = [&](double low, double high) { return low + (high - low) * (random() / 4294967296.0); };
    for (int i = 0; i < 300; ++i) {
        const int width = 1 + static_cast<int>(random() % 9);
        const int height = 1 + static_cast<int>(random() % 9);
        const bool opaque = random() % 4 == 0;
        const auto source = noise(width, height, !opaque, static_cast<std::uint32_t>(i));
        // Picks the scale evenly on a logarithmic range, so that reductions are about as well
        // covered as enlargements: the midpoint is about 1.1, and close to half the draws shrink.
        // A plain pick from 0.1 to 12 would shrink fewer than one in ten.
        const double scale = std::exp(between(std::log(0.1), std::log(12)));
        const double turn = random() % 4 == 0 ? 0 : between(-4, 4);
        Matrix m;
        m.createBox(random() % 2 == 0 ? scale : -scale, scale * between(0.5, 2), turn, between(-10, 70),
                    between(-10, 55));
        const double alpha = random() % 2 == 0 ? 1 : between(0.05, 1);
        const bool smooth = random() % 3 != 0;
        std::optional<Rectangle> clip;
        if (random() % 4 == 0) clip = Rectangle(between(0, 30), between(0, 20), between(5, 40), between(5, 30));
        const Comparison result = drawBoth([&](Renderer& renderer, BitmapData& target) {
            renderer.render(*source, target, m, ColorTransform(1, 1, 1, alpha), clip, smooth);
        });
        // There is no check on drawn here: a position may reach x = 70 while the target is 64
        // wide, so some draws can miss it and rightly change nothing.
        EXPECT_LE(result.largest, kTolerance)
            << "draw " << i << ", " << width << "x" << height << (opaque ? " opaque" : "") << " through (" << m.a
            << ", " << m.b << ", " << m.c << ", " << m.d << ", " << m.tx << ", " << m.ty << "), alpha " << alpha
            << (smooth ? ", smoothed" : "") << (clip ? ", clipped" : "") << ": " << result.where;
    }
}

TEST(RendererFastPathTest, TurnedBitmapsInATreeWithMasksAndTints) {
    const auto art = noise(16, 12);
    const Comparison result = drawBoth([&](Renderer& renderer, BitmapData& target) {
        // Built inside the callback, so each renderer gets a tree of its own and nothing set on it
        // can pass from the first run to the second; only art is shared.
        Sprite root;
        auto layer = root.addChild(std::make_shared<Sprite>());
        layer->setAlpha(0.7);
        layer->setRotation(12);
        for (int i = 0; i < 6; ++i) {
            auto bitmap = layer->addChild(std::make_shared<Bitmap>(art, PixelSnapping::Auto, i % 2 == 0));
            bitmap->setX(8 + i * 9);
            bitmap->setY(4 + i * 5);
            bitmap->setRotation(i * 37);
            bitmap->setScaleX(i % 3 == 0 ? -1.3 : 1.1);
        }
        // Tinted: pixman still draws this one on both sides.
        layer->getChildAt(1)->setColorTransform(ColorTransform(1, 0.5, 0.8, 1, 20, 0, 0, 0));
        // Seen through a turned mask: drawn into scratch layers first.
        auto masked = root.addChild(std::make_shared<Bitmap>(art, PixelSnapping::Never, true));
        masked->setX(30);
        masked->setY(20);
        masked->setRotation(-25);
        masked->setScaleX(-2);
        masked->setScaleY(2);
        auto window = root.addChild(std::make_shared<Shape>());
        window->graphics().beginFill(0);
        // The circle spans x 10 to 34 and y 18 to 42, while the bitmap starts at 30, 20 and runs
        // leftwards, so the mask cuts through it.
        window->graphics().drawCircle(22, 30, 12);
        masked->setMask(window);
        renderer.render(root, target);
    });
    EXPECT_LE(result.largest, kTolerance) << result.where;
    EXPECT_GT(result.drawn, 0);
}

TEST(RendererFastPathTest, AMirroredCopyFollowsEveryChangeOfThePixels) {
    // With a = -1.5 and tx = 40, a source position x lands at 40 - 1.5 * x: the pixel set at 3, 4
    // below covers x 34 to 35.5 and y 10 to 11.5. The 20 by 14 source fills x 10 to 40 and y 4 to
    // 25, well inside the target.
    const Matrix mirrored(-1.5, 0, 0, 1.5, 40, 4);
    const std::pair<const char*, std::function<void(BitmapData&)>> changes[] = {
        {"setPixel32", [](BitmapData& d) { d.setPixel32(3, 4, 0xFF00FF00); }},
        {"fillRect", [](BitmapData& d) { d.fillRect(Rectangle(2, 2, 5, 3), 0x8000FFFF); }},
        {"copyPixels", [](BitmapData& d) { d.copyPixels(*noise(6, 6, true, 99), Rectangle(0, 0, 6, 6), Point(1, 1)); }},
        {"draw", [](BitmapData& d) { d.draw(*noise(4, 4, true, 5), Matrix(2, 0, 0, 2, 0, 0)); }},
        {"data", [](BitmapData& d) { d.data()[0] = 0xFFFFFFFF; }},
    };
    // drawBoth makes new renderers on every call, so a mirrored copy can only last from one call
    // to the next if it is kept outside them.
    auto drawMirrored = [&](const BitmapData& source) {
        return drawBoth([&](Renderer& renderer, BitmapData& target) {
            renderer.render(source, target, mirrored, std::nullopt, std::nullopt, true);
        });
    };
    for (const auto& [name, change] : changes) {
        const auto source = noise(20, 14);
        drawMirrored(*source);  // makes the mirrored copy
        // The change has to fall between the two draws: a stale copy from the first one would then
        // show old pixels on the fast side, while the reference, with the fast paths off, draws
        // from the changed source.
        change(*source);
        const Comparison result = drawMirrored(*source);
        EXPECT_LE(result.largest, kTolerance) << name << ": " << result.where;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
