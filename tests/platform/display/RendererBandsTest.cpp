/*
 * Draws several scenes with one render thread and then with more, and requires the finished frames
 * to match byte for byte. The busy scenes are built from seeded random numbers, so a failure can
 * be repeated, and a stage is built once and then drawn by each renderer in turn. When bytes
 * differ, the first differing pixel is searched out for the message. A last test covers thread
 * counts outside the permitted range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "RendererScenes.h"
#include "platform/display/BitmapData.h"
#include "platform/display/RenderThreads.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A frame drawn in bands by several threads against the same frame drawn by one.

using namespace platform::display;

// The standard fixes the output of mt19937, so one seed gives the same values on every run. About
// a third of the pixels are forced opaque and the others keep a random alpha.
std::shared_ptr<BitmapData> noise(int width, int height, bool transparent, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto data = std::make_shared<BitmapData>(width, height, transparent, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = random();
            if (random() % 3 == 0) argb |= 0xFF000000;
            data->setPixel32(x, y, argb);
        }
    }
    return data;
}

// Every kind of item the renderer draws, many of them across several bands: bitmaps
// plain, turned (smoothed or not), scaled, mirrored at whole and fractional positions,
// with alpha, colour multipliers and offsets; rectangles and ellipses, upright and
// turned; masks, one inside another's content and one whose mask is a turned bitmap.
void buildBusyScene(Stage& stage) {
    std::mt19937 random(14);
    // Dividing by 2 to the power 32 turns the generator's output into a fraction below 1. Every
    // call advances the shared generator: adding one in the middle changes everything placed after
    // it.
    auto between = [&](double low, double high) { return low + (high - low) * (random() / 4294967296.0); };
    const auto opaque = noise(23, 17, false, 1);
    const auto translucent = noise(31, 12, true, 2);
    const ColorTransform tints[] = {ColorTransform(), ColorTransform(1, 1, 1, 0.6), ColorTransform(0.5, 0.8, 0.2, 1),
                                    ColorTransform(1, 0.5, 1, 0.7, 30, -20, 0, 0), ColorTransform(1.5, 1, 1, 1)};
    for (int i = 0; i < 40; ++i) {
        auto bitmap = std::make_shared<Bitmap>(i % 2 == 0 ? opaque : translucent, PixelSnapping::Never, i % 3 == 0);
        // Multiples of 7 get whole positions, the cast dropping the fraction; i = 21 is thus a
        // mirrored bitmap on whole pixels and i = 6 one between them.
        bitmap->setX(i % 7 == 0 ? static_cast<int>(between(-10, 150)) : between(-10, 150));
        bitmap->setY(i % 7 == 0 ? static_cast<int>(between(-10, 230)) : between(-10, 230));
        switch (i % 5) {
            case 0: bitmap->setRotation(between(-180, 180)); break;
            case 1: bitmap->setScaleX(i % 2 == 0 ? -1 : -between(0.5, 3)); break;
            case 2:
                bitmap->setScaleY(between(0.5, 6));
                bitmap->setScaleX(between(0.5, 3));
                break;
            case 3:
                bitmap->setRotation(between(-20, 20));
                bitmap->setScaleY(between(2, 5));
                break;
            default: break;
        }
        // The index matches the switch above, so each kind of transform meets the same tint
        // throughout: fully turned ones stay untinted, mirrored ones get alpha 0.6 and the
        // slightly turned, stretched ones get the colour offsets.
        bitmap->setColorTransform(tints[i % 5]);
        stage.addChild(bitmap);
    }
    for (int i = 0; i < 8; ++i) {
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(0x102030 * (i + 1) & 0xFFFFFF, i % 2 == 0 ? 1 : 0.6);
        if (i % 2 == 0) {
            shape->graphics().drawEllipse(0, 0, between(10, 120), between(10, 160));
        } else {
            shape->graphics().drawRect(0, 0, between(10, 80), between(10, 120));
        }
        shape->setX(between(-20, 160));
        shape->setY(between(-20, 220));
        if (i % 3 == 0) shape->setRotation(between(-60, 60));
        stage.addChild(shape);
    }
    // A masked group holding a masked group of its own.
    auto outer = stage.addChild(std::make_shared<Sprite>());
    auto big = outer->addChild(std::make_shared<Bitmap>(translucent, PixelSnapping::Never, true));
    big->setScaleX(5);
    big->setScaleY(12);
    big->setRotation(8);
    big->setX(20);
    auto inner = outer->addChild(std::make_shared<Sprite>());
    auto innerArt = inner->addChild(std::make_shared<Bitmap>(opaque));
    innerArt->setScaleX(4);
    innerArt->setScaleY(9);
    innerArt->setY(40);
    // Both masks are children of the stage, not of the groups they cut, so moving or turning a
    // group would not carry its mask along.
    auto innerMask = stage.addChild(std::make_shared<Shape>());
    innerMask->graphics().beginFill(0);
    innerMask->graphics().drawCircle(50, 110, 45);
    inner->setMask(innerMask);
    auto outerMask = stage.addChild(std::make_shared<Bitmap>(translucent, PixelSnapping::Never, true));
    outerMask->setScaleX(6);
    outerMask->setScaleY(14);
    outerMask->setRotation(-12);
    outerMask->setX(5);
    outerMask->setY(30);
    outer->setMask(outerMask);
}

struct Scene {
    const char* name;
    int width;
    int height;
    std::function<void(Stage&)> build;
};

const Scene kScenes[] = {
    {"the golden scene", 96, 64, scenes::buildGoldenScene},
    {"a busy scene", 180, 260, buildBusyScene},
    {"a busy scene over an opaque background", 180, 260,
     [](Stage& stage) {
         // Added first, so it lies beneath the rest, and at 180 by 260 it covers the whole frame.
         auto background = stage.addChild(std::make_shared<Bitmap>(noise(180, 260, false, 9)));
         (void)background;
         buildBusyScene(stage);
     }},
};

std::string firstDifference(const BitmapData& actual, const BitmapData& expected) {
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // stride counts bytes, hence the division by 4 to step in pixels.
            const std::uint32_t a = actual.data()[y * actual.stride() / 4 + x];
            const std::uint32_t e = expected.data()[y * expected.stride() / 4 + x];
            if (a != e) return "first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "none";
}

bool sameBytes(const BitmapData& a, const BitmapData& b) {
    return std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.stride()) * a.height()) == 0;
}

TEST(RendererBandsTest, AnyNumberOfThreadsDrawsTheSameBytes) {
    for (const Scene& scene : kScenes) {
        // The one-thread frame is made with the same setting, because the fast paths may round
        // differently from the general ones and this comparison has no tolerance.
        for (const bool fastPaths : {true, false}) {
            Stage stage(scene.width, scene.height, 0x336699);
            scene.build(stage);
            BitmapData expected(scene.width, scene.height, false, 0);
            Renderer one(1);
            one.setFastPaths(fastPaths);
            one.render(stage, expected);
            for (const int threads : {2, 3, 8}) {
                Renderer renderer(threads);
                renderer.setFastPaths(fastPaths);
                EXPECT_EQ(renderer.threads(), threads);
                // The second frame reuses what the first one set up.
                for (int frame = 0; frame < 2; ++frame) {
                    // Starts out green while the expected frame started at zero, so a strip that
                    // no thread painted would stand out instead of matching by chance.
                    BitmapData actual(scene.width, scene.height, false, 0xFF00FF00);
                    renderer.render(stage, actual);
                    EXPECT_TRUE(sameBytes(actual, expected))
                        << scene.name << ", " << threads << " threads, fast paths " << fastPaths << ", frame " << frame
                        << ": " << firstDifference(actual, expected);
                }
            }
        }
    }
}

// Requests below 1 give one thread and requests above the maximum give the maximum, without an
// error.
TEST(RendererBandsTest, ThreadCountsAreHeldToTheirRange) {
    EXPECT_EQ(Renderer(0).threads(), 1);
    EXPECT_EQ(Renderer(-3).threads(), 1);
    EXPECT_EQ(Renderer(MAX_RENDER_THREADS + 5).threads(), MAX_RENDER_THREADS);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
