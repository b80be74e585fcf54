#include "platform/display/ScaledImageCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// Large smoothed bitmaps drawn at one scale frame after frame are drawn from scaled
// copies: the same pictures as sampling them every frame, kept while they are drawn.

using namespace platform::display;

std::shared_ptr<BitmapData> noise(int width, int height, std::uint32_t seed, bool transparent = true) {
    std::mt19937 random(seed);
    auto data = std::make_shared<BitmapData>(width, height, transparent, 0);
    std::uint32_t* pixels = data->data();
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t alpha = !transparent || random() % 3 == 0 ? 255 : random() & 0xFF;
        const std::uint32_t rgb = random() & 0xFFFFFF;
        pixels[i] = platform::io::PixelBuffer::premultiply(alpha << 24 | rgb);
    }
    return data;
}

ScaledImageCache::Key keyFor(pixman_fixed_t scale, int width, int height) {
    ScaledImageCache::Key key;
    key.content = 1;
    key.transform = {scale, 0, 0, 0, scale, 0};
    key.width = width;
    key.height = height;
    key.smooth = true;
    return key;
}

// A frame of the cache that asks for each key, fills what it made and says what it got.
struct FrameResult {
    std::vector<pixman_image_t*> images;
    int fillBands = 0;
};

FrameResult frame(ScaledImageCache& cache, const BitmapData& source, const std::vector<ScaledImageCache::Key>& keys) {
    FrameResult result;
    cache.beginFrame();
    for (const auto& key : keys) result.images.push_back(cache.find(key, source));
    result.fillBands = cache.fillBands();
    for (int band = 0; band < result.fillBands; ++band) cache.fillBand(band, 0);
    cache.endFrame();
    return result;
}

// Frames that ask for the keys until the last one before a copy is made.
void askUntilACopyIsDue(ScaledImageCache& cache, const BitmapData& source,
                        const std::vector<ScaledImageCache::Key>& keys) {
    for (int i = 1; i < ScaledImageCache::MADE_AFTER_FRAMES; ++i) {
        for (pixman_image_t* image : frame(cache, source, keys).images) ASSERT_EQ(image, nullptr) << "frame " << i;
    }
}

TEST(ScaledImageCacheTest, MakesACopyAfterFramesInARowAndKeepsUsingIt) {
    const auto source = noise(64, 48, 1);
    ScaledImageCache cache;
    const auto key = keyFor(pixman_double_to_fixed(0.5), 128, 96);

    askUntilACopyIsDue(cache, *source, {key});
    const FrameResult made = frame(cache, *source, {key});
    ASSERT_NE(made.images[0], nullptr);
    EXPECT_EQ(made.fillBands, 3);
    const FrameResult reused = frame(cache, *source, {key, key});
    EXPECT_EQ(reused.images[0], made.images[0]);
    EXPECT_EQ(reused.images[1], made.images[0]);
    EXPECT_EQ(reused.fillBands, 0);
    EXPECT_EQ(cache.copies(), 1u);
    EXPECT_EQ(cache.bytes(), 128u * 96 * 4);
}

TEST(ScaledImageCacheTest, ALargeCopyIsFilledOverFramesAndUsedOnceWhole) {
    const auto source = noise(64, 48, 6);
    ScaledImageCache cache;
    const int side = 2048;  // 16 MiB: four frames' fill
    const auto large = keyFor(pixman_double_to_fixed(64.0 / side), side, side);
    const auto small = keyFor(pixman_double_to_fixed(0.5), 128, 96);
    askUntilACopyIsDue(cache, *source, {large, small});
    std::vector<int> bands;
    FrameResult result;
    do {
        result = frame(cache, *source, {large, small});
        bands.push_back(result.fillBands);
        if (result.images[0] == nullptr) {
            EXPECT_EQ(result.images[1], nullptr) << "the frame's fill went to the large one";
        }
    } while (result.images[0] == nullptr && bands.size() < 10);
    const int rowsAFrame = static_cast<int>(ScaledImageCache::FILLED_PER_FRAME_BYTES / (side * 4));
    EXPECT_EQ(bands, std::vector<int>(4, rowsAFrame / 32));
    EXPECT_EQ(cache.copies(), 1u);
    // Its turn come, the small one is made and filled in a frame.
    const FrameResult next = frame(cache, *source, {large, small});
    EXPECT_EQ(next.images[0], result.images[0]);
    EXPECT_NE(next.images[1], nullptr);
    EXPECT_EQ(next.fillBands, 3);
}

TEST(ScaledImageCacheTest, AKeyNotAskedForInEveryFrameGetsNoCopy) {
    const auto source = noise(64, 48, 2);
    ScaledImageCache cache;
    // A zoom in motion: a new scale every frame never pays for a copy.
    for (int step = 0; step < 10; ++step) {
        const auto key = keyFor(pixman_double_to_fixed(0.5 + step / 100.0), 100, 80);
        EXPECT_EQ(frame(cache, *source, {key}).images[0], nullptr) << step;
    }
    EXPECT_EQ(cache.copies(), 0u);
    // A gap of one frame starts the count again.
    const auto key = keyFor(pixman_double_to_fixed(0.5), 128, 96);
    askUntilACopyIsDue(cache, *source, {key});
    frame(cache, *source, {});
    EXPECT_EQ(frame(cache, *source, {key}).images[0], nullptr);
}

TEST(ScaledImageCacheTest, ACopyNotDrawnForAWhileGoes) {
    const auto source = noise(64, 48, 3);
    ScaledImageCache cache;
    const auto old = keyFor(pixman_double_to_fixed(0.5), 128, 96);
    const auto now = keyFor(pixman_double_to_fixed(0.25), 256, 192);
    askUntilACopyIsDue(cache, *source, {old});
    frame(cache, *source, {old});
    ASSERT_EQ(cache.copies(), 1u);
    for (std::uint64_t i = 1; i < ScaledImageCache::KEPT_FRAMES; ++i) frame(cache, *source, {now});
    EXPECT_EQ(cache.copies(), 2u);
    frame(cache, *source, {now});
    EXPECT_EQ(cache.copies(), 1u);
    EXPECT_EQ(cache.bytes(), 256u * 192 * 4);
}

TEST(ScaledImageCacheTest, ACopyOfPixelsItsBitmapNoLongerHasGoesWhenTheNewOnesAreCopied) {
    const auto source = noise(64, 48, 4);
    ScaledImageCache cache;
    auto key = keyFor(pixman_double_to_fixed(0.5), 128, 96);
    askUntilACopyIsDue(cache, *source, {key});
    frame(cache, *source, {key});
    key.content = 2;
    askUntilACopyIsDue(cache, *source, {key});
    ASSERT_NE(frame(cache, *source, {key}).images[0], nullptr);
    EXPECT_EQ(cache.copies(), 1u);
}

TEST(ScaledImageCacheTest, StaysWithinItsBudget) {
    const auto source = noise(64, 48, 5);
    ScaledImageCache cache(128 * 96 * 4 + 1000);
    const auto first = keyFor(pixman_double_to_fixed(0.5), 128, 96);
    const auto second = keyFor(pixman_double_to_fixed(0.51), 126, 94);
    const auto tooLarge = keyFor(pixman_double_to_fixed(0.25), 256, 192);
    askUntilACopyIsDue(cache, *source, {first, second, tooLarge});
    // Both drawn in one frame: the one that does not fit beside the other is sampled.
    const FrameResult both = frame(cache, *source, {first, second, tooLarge});
    EXPECT_NE(both.images[0], nullptr);
    EXPECT_EQ(both.images[1], nullptr);
    EXPECT_EQ(both.images[2], nullptr);
    // Once the first is no longer drawn, the second takes its room.
    EXPECT_NE(frame(cache, *source, {second}).images[0], nullptr);
    EXPECT_EQ(cache.copies(), 1u);
    EXPECT_LE(cache.bytes(), 128u * 96 * 4 + 1000);
}

// ---------------------------------------------------------------------------------------
// Through the renderer.

struct LayerScene {
    Stage stage{400, 300, 0x203040};
    std::shared_ptr<BitmapData> art;
    std::shared_ptr<Bitmap> layer;

    LayerScene(double scale, double x, double y, bool opaque = false)
        : art(noise(300, 200, 7, !opaque)), layer(std::make_shared<Bitmap>(art, PixelSnapping::Auto, true)) {
        stage.addChild(layer);
        layer->setScaleX(scale);
        layer->setScaleY(scale);
        layer->setX(x);
        layer->setY(y);
    }
};

std::vector<std::uint32_t> pixelsOf(const BitmapData& frame) {
    return {frame.data(), frame.data() + static_cast<std::size_t>(frame.width()) * frame.height()};
}

// The largest difference of any channel between two frames.
int largestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            largest = std::max(
                largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
        }
    }
    return largest;
}

// The frame as sampling every time draws it.
std::vector<std::uint32_t> sampledFrame(const Stage& stage, int width, int height) {
    Renderer reference;
    reference.setFastPaths(false);
    BitmapData frame(width, height, false, 0);
    reference.render(stage, frame);
    return pixelsOf(frame);
}

TEST(ScaledImageCacheTest, FramesFromTheCopyShowWhatSamplingShows) {
    struct Case {
        double scale, x, y;
        bool opaque;
        int tolerance;
    };
    // Wholly inside the frame, the copy holds the very samples. Cut by the frame's edges,
    // the sampling counts from another corner, whose 16.16 rounding may move a weight by a
    // step of 1/128 each way: on noise of full contrast, up to 4 levels. An opaque layer
    // fades at its rim like any other; where it covers the frame, it is copied.
    for (const Case& c :
         {Case{1.12, 10.3, 7.6, false, 0}, Case{1.5, -40.25, -30.5, false, 4}, Case{0.8, 200.7, 150.2, false, 4},
          Case{1.12, 10.3, 7.6, true, 0}, Case{2, -40.25, -30.5, true, 4}, Case{5, -500.5, -300.25, false, 4}}) {
        LayerScene scene(c.scale, c.x, c.y, c.opaque);
        const auto expected = sampledFrame(scene.stage, 400, 300);
        Renderer renderer(3);
        BitmapData frame(400, 300, false, 0);
        // The largest copy takes frames to fill.
        for (int i = 0; i < 3 * ScaledImageCache::MADE_AFTER_FRAMES; ++i) {
            renderer.render(scene.stage, frame);
            EXPECT_LE(largestDifference(pixelsOf(frame), expected), c.tolerance)
                << c.scale << (c.opaque ? " opaque" : "") << " frame " << i;
        }
    }
}

TEST(ScaledImageCacheTest, FramesAreTheSameOnAnyNumberOfThreads) {
    LayerScene scene(1.12, -17.4, 3.3);
    std::vector<std::vector<std::uint32_t>> frames[2];
    for (int run = 0; run < 2; ++run) {
        Renderer renderer(run == 0 ? 1 : 4);
        BitmapData frame(400, 300, false, 0);
        for (int i = 0; i < 2 * ScaledImageCache::MADE_AFTER_FRAMES; ++i) {
            // The camera moves by whole pixels: the copy is kept.
            scene.layer->setX(-17.4 - i);
            renderer.render(scene.stage, frame);
            frames[run].push_back(pixelsOf(frame));
        }
    }
    for (std::size_t i = 0; i < frames[0].size(); ++i) EXPECT_EQ(frames[0][i], frames[1][i]) << "frame " << i;
}

TEST(ScaledImageCacheTest, AChangeOfScaleOrOfThePixelsIsShownAtOnce) {
    LayerScene scene(1.12, 10.3, 7.6);
    Renderer renderer(2);
    BitmapData frame(400, 300, false, 0);
    const int frames = 2 * ScaledImageCache::MADE_AFTER_FRAMES;
    for (int i = 0; i < frames; ++i) renderer.render(scene.stage, frame);

    scene.layer->setScaleX(1.2);
    scene.layer->setScaleY(1.2);
    for (int i = 0; i < frames; ++i) {
        renderer.render(scene.stage, frame);
        EXPECT_EQ(pixelsOf(frame), sampledFrame(scene.stage, 400, 300)) << "new scale, frame " << i;
    }
    scene.art->fillRect(Rectangle(20, 20, 100, 50), 0xFF00FF00);
    for (int i = 0; i < frames; ++i) {
        renderer.render(scene.stage, frame);
        EXPECT_EQ(pixelsOf(frame), sampledFrame(scene.stage, 400, 300)) << "new pixels, frame " << i;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
