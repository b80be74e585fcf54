/*
 * Takes images through PngCodec and back, in memory and as files, and feeds it PNGs it would not
 * write itself. Other colour types are made with libpng directly, and damaged files by cutting or
 * patching the bytes of a good one. Pixels are compared as 32-bit ARGB with premultiplied alpha.
 * Bad input must give no image and also a report, which an ErrorCapture collects.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/io/PngCodec.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::PixelBuffer;
using platform::io::PngCodec;

// Writes a PNG of another colour type or depth than our encoder produces.
std::vector<std::uint8_t> writeWithLibpng(std::uint32_t format, int width, int height, const void* pixels,
                                          const void* colormap = nullptr, int colormapEntries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    // Without a buffer libpng only computes the size needed and stores it in size; the second call
    // writes. A row stride of 0 means rows without gaps.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap));
    // The second call sets size to the bytes it really wrote.
    bytes.resize(size);
    return bytes;
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // The shifts are 24, 16, 8 and 0, so the highest byte comes first, as PNG stores its numbers.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The CRC-32 that PNG uses, computed bit by bit. The term 0 - (crc & 1) is all ones when the
// lowest bit is set and zero otherwise, so the polynomial is mixed in only for a set bit.
std::uint32_t chunkCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A valid PNG whose header claims another size (the header's CRC is fixed up).
std::vector<std::uint8_t> withClaimedSize(std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    // After the 8-byte signature come 4 bytes of length, the chunk type at 12, and 13 bytes of
    // data from 16 to 28. The CRC at 29 covers type and data, 4 + 13 = 17 bytes; left as it was,
    // it would get the file refused before its size is looked at.
    putBigEndian(bytes, 29, chunkCrc(&bytes[12], 17));
    return bytes;
}

PixelBuffer sample() {
    PixelBuffer image(5, 3);
    image.at(0, 0) = 0xFFFF0000;
    image.at(1, 0) = 0x80800000;  // half-transparent red, premultiplied
    image.at(2, 0) = 0x00000000;
    image.at(3, 1) = 0xFF00FF00;
    // PNG stores colours not multiplied by alpha, so this pixel is rounded twice: red 16 at alpha
    // 64 becomes 63.75, stored as 64, and 64 * 64 / 255 = 16.06 gives 16 again.
    image.at(4, 2) = 0x40102030;
    return image;
}

TEST(PngCodecTest, EncodedImageDecodesToTheSamePixels) {
    const PixelBuffer image = sample();
    const auto bytes = PngCodec::encode(image);
    ASSERT_TRUE(bytes);
    const auto decoded = PngCodec::decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, image.pixels);
}

TEST(PngCodecTest, FileRoundTrip) {
    const auto path = test_support::outputFolder("png") / "round-trip.png";
    ASSERT_TRUE(PngCodec::writeFile(path, sample()));
    const auto decoded = PngCodec::readFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, sample().pixels);
}

TEST(PngCodecTest, OtherColourTypesDecodeToPremultipliedArgb) {
    {
        const std::uint8_t gray[] = {0, 128, 255, 7};
        const auto decoded = PngCodec::decode(writeWithLibpng(PNG_FORMAT_GRAY, 2, 2, gray));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF070707}));
    }
    {
        // White at alpha 128 is 255 * 128 / 255 = 128 in each channel; at alpha 0 the gray of 100
        // has to vanish.
        const std::uint8_t grayAlpha[] = {255, 128, 100, 0};
        const auto decoded = PngCodec::decode(writeWithLibpng(PNG_FORMAT_GA, 2, 1, grayAlpha));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0x80808080, 0x00000000}));
    }
    {
        const std::uint8_t rgb[] = {10, 20, 30};
        const auto decoded = PngCodec::decode(writeWithLibpng(PNG_FORMAT_RGB, 1, 1, rgb));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0xFF0A141E}));
    }
    {
        // A palette with a transparent entry.
        const std::uint8_t palette[] = {255, 0, 0, 255, 0, 0, 255, 0};
        // Entry 0 is opaque red. Entry 1 is blue with alpha 0, which premultiplied is plain 0.
        const std::uint8_t indices[] = {0, 1, 1, 0};
        const auto decoded = PngCodec::decode(writeWithLibpng(PNG_FORMAT_RGBA_COLORMAP, 4, 1, indices, palette, 2));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0, 0, 0xFFFF0000}));
    }
    {
        // 16 bits a channel are cut to 8.
        const std::uint16_t deep[] = {65535, 0, 32896, 65535};
        // 0 and 65535 are the ends of the range and come out as 0x00 and 0xFF whatever the gamma,
        // so the checks rest on them.
        const auto decoded = PngCodec::decode(writeWithLibpng(PNG_FORMAT_LINEAR_RGB_ALPHA, 1, 1, deep));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels[0] >> 24, 0xFFu);
        EXPECT_EQ((decoded->pixels[0] >> 16) & 0xFF, 0xFFu);
        EXPECT_EQ((decoded->pixels[0] >> 8) & 0xFF, 0u);
    }
}

TEST(PngCodecTest, BadInputIsReportedNeverDecoded) {
    const auto good = *PngCodec::encode(sample());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* report;
    };
    // The header chunk ends at byte 33, so a cut at 20 falls between width and height. The end
    // chunk takes the last 12 bytes. A width of 8192 is refused by itself; 8191 by 8191 passes
    // that check and fails on its 67092481 pixels.
    std::vector<Case> cases = {
        {"empty", {}, "not a PNG"},
        {"garbage", std::vector<std::uint8_t>(100, 0x5A), "not a PNG"},
        {"signature only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "bad header"},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), "bad header"},
        {"cut in the pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 30), "bad image data"},
        {"no end chunk", std::vector<std::uint8_t>(good.begin(), good.end() - 12), "bad image data"},
        {"wider than a bitmap may be", withClaimedSize(good, 8192, 1), "bad header"},
        {"too many pixels", withClaimedSize(good, 8191, 8191), "larger than a bitmap"},
        {"no pixels", withClaimedSize(good, 0, 3), "bad header"},
        {"pixels less than claimed", withClaimedSize(good, 50, 50), "bad image data"},
    };
    std::vector<std::uint8_t> badCrc = good;
    // The checksum lies in bytes 29 to 32. The header's fields stay valid, so only comparing the
    // checksum can refuse this file.
    badCrc[30] ^= 0xFF;  // the header's checksum
    cases.push_back({"damaged header checksum", badCrc, "bad header"});

    for (const Case& c : cases) {
        ErrorCapture errors;
        EXPECT_FALSE(PngCodec::decode(c.bytes)) << c.what;
        EXPECT_TRUE(errors.contains(c.report)) << c.what << ": " << ::testing::PrintToString(errors.messages());
    }
}

TEST(PngCodecTest, FileProblemsAreReported) {
    ErrorCapture errors;
    EXPECT_FALSE(PngCodec::readFile(test_support::outputFolder("png") / "missing.png"));
    EXPECT_TRUE(errors.contains("cannot open"));
    {
        // Neither a pipe nor a folder is read, nor waited on.
        const std::filesystem::path scratch = test_support::scratchFolder("PngCodecTest");
        test_support::StuckFifo pipe(scratch / "pipe.png");
        std::filesystem::create_directories(scratch / "folder.png");
        for (const auto& path : {pipe.path(), scratch / "folder.png"}) {
            // A capture for each path, so that exactly one message is counted for it.
            ErrorCapture refused;
            EXPECT_FALSE(PngCodec::readFile(path)) << path;
            ASSERT_EQ(refused.messages().size(), 1u) << path;
            EXPECT_TRUE(refused.messages()[0].starts_with("PNG: cannot open " + path.string()))
                << refused.messages()[0];
        }
        EXPECT_FALSE(pipe.rescuedAReader());
    }
    EXPECT_FALSE(PngCodec::writeFile(test_support::outputFolder("png") / "no-such-folder" / "x.png", sample()));
    EXPECT_TRUE(errors.contains("cannot write"));

    // Forgets the file messages, so that the count below is of the encoder alone.
    errors.clear();
    EXPECT_FALSE(PngCodec::encode(PixelBuffer(0, 4)));
    EXPECT_FALSE(PngCodec::encode(PixelBuffer(9000, 1)));
    PixelBuffer inconsistent(2, 2);
    // Three pixels for a 2 by 2 image: the encoder must compare the buffer with the claimed size
    // before it reads rows from it.
    inconsistent.pixels.pop_back();
    EXPECT_FALSE(PngCodec::encode(inconsistent));
    // One report for each refused image: no width, too wide, too few pixels.
    EXPECT_EQ(errors.messages().size(), 3u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
