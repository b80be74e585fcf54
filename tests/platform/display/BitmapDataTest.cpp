/*
 * Checks BitmapData through its public calls: which sizes it takes, how pixels are stored and read
 * back, how fills and copies clip, and what is left after dispose. Most tests write a few pixels
 * and read them back as unmultiplied ARGB, while the stored form is premultiplied. The number of
 * threads for large draws is one setting shared by every BitmapData, so the test that changes it
 * sets it to 1 again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/ErrorHook.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using platform::core::ErrorCapture;
using platform::core::RuntimeError;

// Both the sides and the area are bounded. A side may reach 8191; 8191x2048 makes 16,775,168
// pixels and passes, while 4096x4097 makes 16,781,312 and fails although each side alone would do.
TEST(BitmapDataTest, SizeLimitsOfTheReferenceRuntime) {
    const struct {
        int width, height;
        bool valid;
    } cases[] = {
        {1, 1, true},    {8191, 1, true},  {1, 8191, true},  {8191, 2048, true},  {0, 10, false},      {10, 0, false},
        {-1, 10, false}, {8192, 1, false}, {1, 8192, false}, {4096, 4097, false}, {8191, 8191, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BitmapData::validSize(c.width, c.height), c.valid) << c.width << "x" << c.height;
        if (c.valid) continue;
        try {
            BitmapData data(c.width, c.height);
            ADD_FAILURE() << "no error for " << c.width << "x" << c.height;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.name(), "ArgumentError");
            EXPECT_STREQ(e.what(), "Error #2015: Invalid BitmapData.");
        }
    }
    // tryCreate reports a bad size and returns null where the constructor throws. The count of one
    // at the end shows that the good size reported nothing.
    ErrorCapture errors;
    EXPECT_EQ(BitmapData::tryCreate(0, 5), nullptr);
    EXPECT_TRUE(errors.contains("invalid size 0x5"));
    EXPECT_NE(BitmapData::tryCreate(3, 5), nullptr);
    EXPECT_EQ(errors.messages().size(), 1u);
}

TEST(BitmapDataTest, PixelsAreStoredPremultipliedAndReadUnmultiplied) {
    BitmapData data(4, 4, true, 0);
    EXPECT_EQ(data.getPixel32(0, 0), 0u);
    data.setPixel32(1, 1, 0x80FF8040);
    // The stride is in bytes, so a quarter of it is the pixels in a row. With alpha 0x80 (128 of
    // 255), FF becomes 80, 80 becomes 40 and 40 becomes 20.
    EXPECT_EQ(data.data()[1 * data.stride() / 4 + 1], 0x80804020u);  // premultiplied in memory
    const std::uint32_t back = data.getPixel32(1, 1);
    EXPECT_EQ(back >> 24, 0x80u);
    EXPECT_EQ((back >> 16) & 0xFF, 0xFFu);
    // Premultiplying rounds, so a channel may come back one off: 0x40 stored under alpha 0x80
    // gives 64 * 255 / 128 = 127.5.
    EXPECT_NEAR(static_cast<int>((back >> 8) & 0xFF), 0x80, 1);
    EXPECT_NEAR(static_cast<int>(back & 0xFF), 0x40, 1);
    EXPECT_EQ(data.getPixel(1, 1), back & 0xFFFFFF);

    data.setPixel32(2, 2, 0x00FFFFFF);  // fully transparent keeps no colour
    EXPECT_EQ(data.getPixel32(2, 2), 0u);
    data.setPixel32(-1, 0, 0xFFFFFFFF);
    data.setPixel32(4, 0, 0xFFFFFFFF);
    EXPECT_EQ(data.getPixel32(-1, 0), 0u);
    EXPECT_EQ(data.getPixel32(0, 4), 0u);

    // Without transparency the given alpha is replaced by FF, in the fill and in later writes
    // alike, and the colour is kept whole instead of being scaled by it.
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
}

TEST(BitmapDataTest, FillRectAndCopyPixelsClipToTheImages) {
    BitmapData data(4, 3, true, 0);
    data.fillRect({-2, 1, 4, 100}, 0xFF0000FF);  // covers columns 0 and 1 of rows 1 and 2
    EXPECT_EQ(data.getPixel32(1, 2), 0xFF0000FFu);
    EXPECT_EQ(data.getPixel32(2, 1), 0u);
    EXPECT_EQ(data.getPixel32(0, 0), 0u);

    // An overlapping copy within the same image reads the pixels as they were.
    BitmapData row(5, 1, true, 0);
    for (int x = 0; x < 5; ++x) row.setPixel32(x, 0, 0xFF000000u | static_cast<std::uint32_t>(x + 1));
    // Columns 0 to 3 move one to the right, so 1 2 3 4 5 becomes 1 1 2 3 4. Copying in place from
    // left to right would spread the first pixel over the whole row.
    row.copyPixels(row, {0, 0, 4, 1}, {1, 0});
    for (int x = 0; x < 5; ++x) EXPECT_EQ(row.getPixel32(x, 0) & 0xFF, static_cast<std::uint32_t>(x == 0 ? 1 : x));

    BitmapData target(3, 3, true, 0);
    // Clipping the source's left edge moves the target along with it: source column 0 lands in
    // column 1, and column 0 of the target stays untouched. Source row 2 would fall on row 3,
    // below the image.
    target.copyPixels(data, {-1, 0, 3, 3}, {0, 1});   // source clipped on the left, target at the bottom
    EXPECT_EQ(target.getPixel32(1, 2), 0xFF0000FFu);  // from source (0, 1)
    EXPECT_EQ(target.getPixel32(0, 2), 0u);
    EXPECT_EQ(target.getPixel32(1, 1), 0u);
}

TEST(BitmapDataTest, DisposedDataFailsClearlyAndShowsNothing) {
    auto data = std::make_shared<BitmapData>(8, 8);
    // The bitmap shares the data, so it meets the disposal made through the other pointer.
    Bitmap bitmap(data);
    data->dispose();
    EXPECT_TRUE(data->isDisposed());
    const std::function<void()> uses[] = {
        [&] { (void)data->width(); },         [&] { (void)data->getPixel32(0, 0); },
        [&] { data->setPixel32(0, 0, 0); },   [&] { data->fillRect({0, 0, 1, 1}, 0); },
        [&] { data->draw(bitmap); },          [&] { BitmapData(1, 1).draw(*data); },
        [&] { (void)data->toPixelBuffer(); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "a disposed bitmap was used without error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.name(), "ArgumentError");
        }
    }
    data->dispose();  // twice is fine
    // Unlike the direct uses above, a Bitmap showing disposed data does not throw: it is empty and
    // cannot be hit.
    EXPECT_TRUE(bitmap.getBounds(&bitmap).isEmpty());
    EXPECT_FALSE(bitmap.hitTestPoint(1, 1, true));
}

TEST(BitmapDataTest, ALargeTargetDrawnByThreadsHasTheSamePixelsAsOneThreadGives) {
    // Large enough to be shared out in bands; a source turned and smoothed so that every
    // band samples across its neighbours' rows.
    BitmapData source(300, 200, true, 0);
    for (int y = 0; y < 200; ++y) {
        // The products stay below 4096, so their XOR fills only the low 12 bits and leaves the
        // alpha at 0x80.
        for (int x = 0; x < 300; ++x) source.setPixel32(x, y, 0x80000000u | static_cast<std::uint32_t>(x * 7 ^ y * 13));
    }
    Matrix matrix;
    matrix.scale(3.7, 4.1);
    matrix.rotate(0.3);
    matrix.translate(200, -50);
    // Each call draws on a new target with the same translucent fill, so the thread count is the
    // only thing that differs between the results.
    const auto drawnBy = [&](int threads) {
        BitmapData::setLargeDrawThreads(threads);
        BitmapData target(1280, 1024, true, 0x20102030);
        target.draw(source, matrix, std::nullopt, std::nullopt, true);
        return target.toPixelBuffer().pixels;
    };
    const auto alone = drawnBy(1);
    EXPECT_EQ(BitmapData::largeDrawThreads(), 1);
    const auto shared = drawnBy(4);
    EXPECT_EQ(BitmapData::largeDrawThreads(), 4);
    BitmapData::setLargeDrawThreads(1);
    EXPECT_EQ(shared, alone);

    // Counts out of range are clamped to 1 and MAX_RENDER_THREADS. The negative one comes last,
    // which leaves the shared setting at one thread.
    BitmapData::setLargeDrawThreads(1000);
    EXPECT_EQ(BitmapData::largeDrawThreads(), MAX_RENDER_THREADS);
    BitmapData::setLargeDrawThreads(-3);
    EXPECT_EQ(BitmapData::largeDrawThreads(), 1);
}

TEST(BitmapDataTest, PixelBufferRoundTrip) {
    platform::io::PixelBuffer image(3, 2);
    // No channel exceeds the alpha of 0x80, so this is a valid premultiplied pixel, and the buffer
    // must come back bit for bit.
    image.at(2, 1) = 0x80402010;
    BitmapData data(image);
    EXPECT_EQ(data.width(), 3);
    EXPECT_EQ(data.toPixelBuffer().pixels, image.pixels);
    // Taken as opaque, a pixel never set in the buffer reads as solid black.
    EXPECT_EQ(BitmapData(image, false).getPixel32(0, 0), 0xFF000000u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
