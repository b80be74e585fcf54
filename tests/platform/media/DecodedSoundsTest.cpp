#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/DecodedSounds.h"
#include "platform/media/PcmData.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::DecodedSounds;
using platform::media::Mp3Decoder;
using platform::media::PcmData;

class DecodedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = test_support::scratchFolder("decoded-sounds"); }

    std::filesystem::path file(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the caller gets the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A decoding of `samples` mono samples (none: a failure) that counts how often it ran.
    DecodedSounds::Decode decodeOf(std::size_t samples) {
        return [this, samples] {
            ++decodes_;
            Mp3Decoder::Result result;
            if (samples == 0) {
                result.error = "no audio";
            } else {
                result.pcm = PcmData::own(std::vector<std::int16_t>(samples), 1);
            }
            return result;
        };
    }

    std::filesystem::path folder_;
    int decodes_ = 0;
};

TEST_F(DecodedSoundsTest, AFileIsDecodedOnceUntilItChangesAndAFailureIsNeverKept) {
    DecodedSounds store(1 << 20);
    const auto path = file("a.mp3", "one");
    // Holding this pointer keeps the first samples allocated, so the later check for a different
    // pointer cannot be fooled by a reused address.
    const auto first = store.obtain(path, decodeOf(8)).pcm;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.obtain(path, decodeOf(8)).pcm, first) << "every load shares the samples";
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(store.keptBytes(), 16u);

    // Rewritten whole, as the content tools do.
    std::filesystem::rename(file("a.mp3.new", "other"), path);
    EXPECT_NE(store.obtain(path, decodeOf(4)).pcm, first);
    EXPECT_EQ(decodes_, 2);
    // The new 4 samples take 8 bytes and replace the old 16 instead of adding to them.
    EXPECT_EQ(store.keptBytes(), 8u);

    const auto bad = file("bad.mp3", "x");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(store.obtain(bad, decodeOf(0)).error, "no audio");
    EXPECT_EQ(decodes_, 4) << "a file that failed is decoded at every load, so its reason comes every time";
    EXPECT_EQ(store.keptBytes(), 8u);
}

TEST_F(DecodedSoundsTest, TheLeastRecentlyUsedGoOnceTheSamplesPassTheCapacity) {
    DecodedSounds store(100);
    const auto a = file("a.mp3", "a");
    const auto b = file("b.mp3", "b");
    const auto c = file("c.mp3", "c");
    store.obtain(a, decodeOf(20));
    store.obtain(b, decodeOf(20));
    // This hit makes b the oldest. Each file takes 40 bytes, so c would bring the total to 120,
    // over the capacity of 100, and dropping b leaves 80.
    store.obtain(a, decodeOf(20));
    store.obtain(c, decodeOf(20));
    EXPECT_EQ(store.keptBytes(), 80u) << "b, used least recently, went";
    EXPECT_EQ(decodes_, 3);
    store.obtain(a, decodeOf(20));
    EXPECT_EQ(decodes_, 3);
    store.obtain(b, decodeOf(20));
    EXPECT_EQ(decodes_, 4);

    // One file larger than the whole store is still handed over, and not kept.
    const auto large = file("large.mp3", "l");
    // 80 samples are 160 bytes, more than the capacity of 100.
    EXPECT_NE(store.obtain(large, decodeOf(80)).pcm, nullptr);
    EXPECT_EQ(store.keptBytes(), 80u);
    EXPECT_FALSE(store.holds(large));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
