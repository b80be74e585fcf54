#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

// Counts the C++ allocations of the whole test program; only the difference across one
// render call is looked at.
namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free themselves; GCC, seeing them inlined into each
// other, takes the pair for a new/free mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;

TEST(RendererAllocationTest, AFrameOfBitmapsWithAlphaAllocatesNothing) {
    Stage stage(120, 80, 0x000000);
    auto data = std::make_shared<BitmapData>(16, 16, true, 0x80FF8000);
    auto layer = stage.addChild(std::make_shared<Sprite>());
    layer->setAlpha(0.8);
    for (int i = 0; i < 24; ++i) {
        auto bitmap = layer->addChild(std::make_shared<Bitmap>(data, PixelSnapping::Auto, i % 2 == 0));
        bitmap->setX(i * 5);
        bitmap->setY(i * 3);
        bitmap->setRotation(i * 15);
        bitmap->setScaleX(0.5 + i * 0.1);
        bitmap->setAlpha(i % 3 == 0 ? 1 : 0.5);
    }
    BitmapData frame(120, 80, false, 0);
    Renderer renderer;
    renderer.render(stage, frame);  // the first frame sets up what later ones reuse

    const long before = allocations.load();
    renderer.render(stage, frame);
    EXPECT_EQ(allocations.load() - before, 0);
}

TEST(RendererAllocationTest, AFrameOfVectorShapesAllocatesNothing) {
    Stage stage(120, 80, 0x000000);
    for (int i = 0; i < 12; ++i) {
        auto shape = stage.addChild(std::make_shared<Sprite>());
        shape->graphics().beginFill(0x20A0E0, i % 2 == 0 ? 1 : 0.6);
        shape->graphics().drawCircle(0, 0, 6 + i * 3);
        shape->graphics().drawRect(-5, -5, 10 + i, 10);
        shape->setX(i * 11 - 10);  // the first and last run off the frame
        shape->setY(40 + (i % 3) * 10);
        shape->setRotation(i * 20);
        shape->setScaleX(1 + i * 0.1);
    }
    BitmapData frame(120, 80, false, 0);
    Renderer renderer;
    renderer.render(stage, frame);

    const long before = allocations.load();
    renderer.render(stage, frame);
    EXPECT_EQ(allocations.load() - before, 0);
}

// Bands on several threads, masks, tints, mirrored and turned bitmaps and vector shapes:
// the draw list, the layers and the threads' own views are all kept from frame to frame.
TEST(RendererAllocationTest, AFrameInBandsOnSeveralThreadsAllocatesNothing) {
    Stage stage(160, 120, 0x000000);
    auto data = std::make_shared<BitmapData>(16, 16, true, 0x80FF8000);
    auto opaque = std::make_shared<BitmapData>(160, 120, false, 0xFF102030);
    stage.addChild(std::make_shared<Bitmap>(opaque));
    for (int i = 0; i < 24; ++i) {
        auto bitmap = stage.addChild(std::make_shared<Bitmap>(data, PixelSnapping::Never, i % 2 == 0));
        bitmap->setX(i * 6);
        bitmap->setY(i * 4);
        if (i % 4 == 0) bitmap->setRotation(i * 15);
        if (i % 4 == 1) bitmap->setScaleX(-1);
        if (i % 4 == 2) bitmap->setScaleX(-1.5);
        if (i % 4 == 3) bitmap->setColorTransform(ColorTransform(1, 0.5, 0.5, 0.8, i % 8 == 3 ? 20 : 0, 0, 0, 0));
    }
    auto masked = stage.addChild(std::make_shared<Sprite>());
    masked->graphics().beginFill(0x20A0E0, 0.7);
    masked->graphics().drawCircle(80, 60, 50);
    auto mask = stage.addChild(std::make_shared<Sprite>());
    mask->graphics().beginFill(0);
    mask->graphics().drawEllipse(40, 20, 90, 70);
    masked->setMask(mask);
    BitmapData frame(160, 120, false, 0);
    Renderer renderer(4);
    renderer.render(stage, frame);  // the first frame sets up what later ones reuse
    renderer.render(stage, frame);  // every thread has met every item by now

    const long before = allocations.load();
    renderer.render(stage, frame);
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
