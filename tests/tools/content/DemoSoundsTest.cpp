#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Convert.h"
#include "tools/content/DemoSounds.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Convert;
using tools::content::DemoSound;
using tools::content::DemoSounds;

struct Decoded {
    long rate = 0;
    int channels = 0;
    int bitrate = 0;
    bool constantBitrate = false;
    std::vector<float> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// A gapless decode, as the game's player does it: the encoder's delay and padding,
// which the file's header records, are cut.
std::optional<Decoded> decode(const std::vector<std::uint8_t>& bytes) {
    int failure = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &failure);
    if (handle == nullptr) return std::nullopt;
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
    Decoded decoded;
    bool ok = mpg123_open_feed(handle) == MPG123_OK && mpg123_feed(handle, bytes.data(), bytes.size()) == MPG123_OK;
    std::vector<unsigned char> chunk(1 << 16);
    while (ok) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, chunk.data(), chunk.size(), &done);
        const auto* floats = reinterpret_cast<const float*>(chunk.data());
        decoded.samples.insert(decoded.samples.end(), floats, floats + done / sizeof(float));
        if (result == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(handle, &decoded.rate, &decoded.channels, &encoding);
            mpg123_frameinfo info{};
            if (mpg123_info(handle, &info) == MPG123_OK) {
                decoded.bitrate = info.bitrate;
                decoded.constantBitrate = info.vbr == MPG123_CBR;
            }
        } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            break;
        } else if (result != MPG123_OK) {
            ok = false;
        }
    }
    mpg123_delete(handle);
    if (!ok) return std::nullopt;
    return decoded;
}

std::vector<std::uint8_t> encoded(const DemoSound& sound) {
    std::string error;
    const auto bytes = DemoSounds::encode(sound, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

class DemoSoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sounds_ = new std::vector<DemoSound>(DemoSounds::synthesise()); }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }
    static const std::vector<DemoSound>& sounds() { return *sounds_; }

private:
    static std::vector<DemoSound>* sounds_;
};

std::vector<DemoSound>* DemoSoundsTest::sounds_ = nullptr;

// Two builds of the generator write the same files: nothing depends on the clock, the
// machine or the order things happen to run in.
TEST_F(DemoSoundsTest, MakingTheSoundsAgainGivesTheSameBytes) {
    const std::vector<DemoSound> again = DemoSounds::synthesise();
    ASSERT_EQ(again.size(), sounds().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(again[i].name);
        EXPECT_EQ(again[i].name, sounds()[i].name);
        EXPECT_TRUE(encoded(again[i]) == encoded(sounds()[i]));
    }
    EXPECT_EQ(DemoSounds::manifest(again), DemoSounds::manifest(sounds()));
}

// The player decodes gaplessly: every file gives back exactly what was encoded, at
// 44.1 kHz, with its channels, at a constant bit rate. Without the encoder's header the
// decoder would add its delay and padding, a loop would gain a gap and the lengths
// would not match.
TEST_F(DemoSoundsTest, EveryFileDecodesToTheFramesThatWentIn) {
    for (const DemoSound& sound : sounds()) {
        SCOPED_TRACE(sound.name);
        const auto decoded = decode(encoded(sound));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->rate, 44100);
        EXPECT_EQ(decoded->channels, sound.audio.channels);
        EXPECT_EQ(decoded->frames(), sound.audio.frames());
        EXPECT_TRUE(decoded->constantBitrate);
        EXPECT_EQ(decoded->bitrate, sound.kilobitsPerSecond);
    }
}

// A loop's last sample leads into its first as smoothly as any two neighbours inside
// it: the step across the join is no larger than the steps the sound takes anyway.
TEST_F(DemoSoundsTest, ALoopJoinsItsEndToItsStartWithoutAClick) {
    int loops = 0;
    for (const DemoSound& sound : sounds()) {
        if (!sound.loop) continue;
        ++loops;
        SCOPED_TRACE(sound.name);
        const auto decoded = decode(encoded(sound));
        ASSERT_TRUE(decoded.has_value());
        const std::size_t frames = decoded->frames();
        ASSERT_GT(frames, 1000U);
        for (int channel = 0; channel < decoded->channels; ++channel) {
            const auto at = [&](std::size_t frame) {
                return decoded
                    ->samples[frame * static_cast<std::size_t>(decoded->channels) + static_cast<std::size_t>(channel)];
            };
            std::vector<float> steps;
            for (std::size_t frame = 1; frame < frames; ++frame) steps.push_back(std::fabs(at(frame) - at(frame - 1)));
            std::sort(steps.begin(), steps.end());
            const float usualLargeStep = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(at(0) - at(frames - 1)), usualLargeStep) << "channel " << channel;
        }
    }
    EXPECT_GT(loops, 0);
}

// The manifest names the files of "sounds/fx/" as the player splits it: "name.mp3"
// entries between commas, and no line end that would stick to the last name.
TEST_F(DemoSoundsTest, TheManifestListsExactlyTheFilesOfTheFxFolder) {
    const std::string text = DemoSounds::manifest(sounds());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of(" \r\n\t"), std::string::npos);
    std::set<std::string> listed;
    for (const std::string& entry : Convert::split(text, ",")) {
        ASSERT_TRUE(entry.size() > 4 && entry.ends_with(".mp3")) << entry;
        listed.insert(entry.substr(0, entry.size() - 4));
    }
    std::set<std::string> inFx;
    std::set<std::string> inFx2;
    for (const DemoSound& sound : sounds()) (sound.inFxFolder ? inFx : inFx2).insert(sound.name);
    EXPECT_EQ(listed, inFx);
    EXPECT_FALSE(inFx2.empty()) << "both folders are used";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
