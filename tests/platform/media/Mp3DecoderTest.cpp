#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/media/Mp3Decoder.h"
#include "platform/media/PcmData.h"
#include "support/Mp3Writer.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::Mp3Decoder;
using platform::media::PcmData;

// One MPEG-1 layer III frame: the most a length may be off by.
constexpr std::int64_t FRAME = 1152;

std::vector<std::int16_t> channelOf(const PcmData& pcm, int channel) {
    std::vector<std::int16_t> out;
    const auto samples = pcm.samples();
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size();
         i += static_cast<std::size_t>(pcm.channels()))
        out.push_back(samples[i]);
    return out;
}

// The tone's frequency, from the zero crossings of the middle half (away from the
// encoder's ramps at both ends).
double measuredFrequency(const std::vector<std::int16_t>& samples) {
    const std::size_t first = samples.size() / 4;
    const std::size_t last = samples.size() * 3 / 4;
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings / 2.0 * PcmData::SAMPLE_RATE / static_cast<double>(last - first);
}

double peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::size_t i = samples.size() / 4; i < samples.size() * 3 / 4; ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    return peak / 32767.0;
}

struct RoundTrip {
    const char* name;
    int channels;
    int sampleRate;
    int milliseconds;
};

class Mp3DecoderRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// With the gapless tag honoured, the decoded sound is as long as what was encoded (up to
// a frame when the rate changes) and keeps its pitch and level.
TEST_P(Mp3DecoderRoundTrip, GivesTheEncodedLengthPitchAndChannels) {
    const RoundTrip trip = GetParam();
    const auto tone = test_support::sineWave(440, trip.milliseconds, trip.channels, 0.5, trip.sampleRate);
    const Mp3Decoder::Result result = Mp3Decoder::decode(test_support::encodeMp3(tone, trip.channels, trip.sampleRate));
    ASSERT_NE(result.pcm, nullptr) << result.error;
    EXPECT_TRUE(result.error.empty());

    const PcmData& pcm = *result.pcm;
    EXPECT_EQ(pcm.channels(), trip.channels);
    const std::int64_t encodedFrames = static_cast<std::int64_t>(tone.size()) / trip.channels;
    const std::int64_t expected = encodedFrames * PcmData::SAMPLE_RATE / trip.sampleRate;
    if (trip.sampleRate == PcmData::SAMPLE_RATE)
        EXPECT_EQ(pcm.frames(), expected);
    else
        EXPECT_NEAR(static_cast<double>(pcm.frames()), static_cast<double>(expected), FRAME);
    // Counting crossings over a short window is off by up to one crossing.
    const double tolerance = 3.0 + PcmData::SAMPLE_RATE / (static_cast<double>(pcm.frames()) / 2);
    for (int channel = 0; channel < trip.channels; ++channel) {
        const auto samples = channelOf(pcm, channel);
        EXPECT_NEAR(measuredFrequency(samples), 440.0, tolerance) << "channel " << channel;
        EXPECT_NEAR(peakOf(samples), 0.5, 0.05) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Mp3DecoderRoundTrip,
                         ::testing::Values(RoundTrip{"mono", 1, 44100, 1000}, RoundTrip{"stereo", 2, 44100, 1500},
                                           RoundTrip{"shortMono", 1, 44100, 30}, RoundTrip{"mono22k", 1, 22050, 1000},
                                           RoundTrip{"stereo48k", 2, 48000, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A gapless loop is only gapless when the decoded sound starts with the tone itself, not
// with the encoder's delay in silence.
TEST(Mp3DecoderTest, CutsTheEncoderDelaySoTheToneStartsAtOnce) {
    const auto tone = test_support::sineWave(441, 500, 1);
    const Mp3Decoder::Result result = Mp3Decoder::decode(test_support::encodeMp3(tone, 1));
    ASSERT_NE(result.pcm, nullptr) << result.error;
    const auto samples = result.pcm->samples();
    // A quarter period in, the tone is near its peak.
    EXPECT_GT(samples[25], 0.35 * 32767);
    EXPECT_LT(samples[75], -0.35 * 32767);
}

TEST(Mp3DecoderTest, BytesThatAreNoMp3GiveAnErrorAndNoAudio) {
    std::vector<std::uint8_t> text;
    for (int i = 0; i < 400; ++i)
        for (char c : std::string("this is not an mp3 file. ")) text.push_back(static_cast<std::uint8_t>(c));
    std::vector<std::uint8_t> zeros(100000, 0);
    std::vector<std::uint8_t> ones(5000, 0xff);
    const std::vector<std::vector<std::uint8_t>> inputs = {{}, {0xff}, {0xff, 0xfb, 0x90}, text, zeros, ones};
    for (const auto& input : inputs) {
        const Mp3Decoder::Result result = Mp3Decoder::decode(input);
        EXPECT_EQ(result.pcm, nullptr) << "input of " << input.size() << " bytes";
        EXPECT_FALSE(result.error.empty()) << "input of " << input.size() << " bytes";
        EXPECT_NE(result.error, "the file is truncated") << "input of " << input.size() << " bytes";
    }
}

// A file cut short still gives the audio before the cut; one cut before its first whole
// audio frame gives none and says that it is truncated.
TEST(Mp3DecoderTest, ATruncatedFileKeepsTheAudioBeforeTheCut) {
    const auto tone = test_support::sineWave(440, 2000, 2);
    const auto bytes = test_support::encodeMp3(tone, 2);

    const std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    const Mp3Decoder::Result cut = Mp3Decoder::decode(half);
    ASSERT_NE(cut.pcm, nullptr) << cut.error;
    EXPECT_GT(cut.pcm->lengthMilliseconds(), 800);
    EXPECT_LT(cut.pcm->lengthMilliseconds(), 1200);

    // At 128 kbit/s a frame is 417 or 418 bytes: the gapless header's frame, then audio.
    for (const std::ptrdiff_t size : {4, 183, 211, 417, 600, 833}) {
        const std::vector<std::uint8_t> early(bytes.begin(), bytes.begin() + size);
        const Mp3Decoder::Result nothing = Mp3Decoder::decode(early);
        EXPECT_EQ(nothing.pcm, nullptr) << size << " bytes";
        EXPECT_EQ(nothing.error, "the file is truncated") << size << " bytes";
    }
}

// Damage in the middle costs the damaged frames, not the sound.
TEST(Mp3DecoderTest, GarbageInsideTheStreamIsSkipped) {
    const auto tone = test_support::sineWave(440, 2000, 1);
    auto bytes = test_support::encodeMp3(tone, 1);
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 300; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37);
    const Mp3Decoder::Result result = Mp3Decoder::decode(bytes);
    ASSERT_NE(result.pcm, nullptr) << result.error;
    EXPECT_GT(result.pcm->lengthMilliseconds(), 1500);
}

// The gapless tag's frame count is the file's own claim. A resampled stream whose tag
// claims billions of frames must be refused by that claim, not by walking through it.
TEST(Mp3DecoderTest, ATagClaimingMoreThanTheCapIsRefusedAtOnce) {
    for (const int rate : {22050, 44100}) {
        auto bytes = test_support::encodeMp3(test_support::sineWave(440, 200, 1, 0.5, rate), 1, rate);
        const std::string info = "Info";
        const auto tag = std::search(bytes.begin(), bytes.begin() + 200, info.begin(), info.end());
        ASSERT_NE(tag, bytes.begin() + 200);
        ASSERT_TRUE(tag[7] & 1) << "the tag has a frame count";
        std::fill(tag + 8, tag + 12, 0xff);

        const auto start = std::chrono::steady_clock::now();
        const Mp3Decoder::Result result = Mp3Decoder::decode(bytes);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.pcm, nullptr) << rate;
        EXPECT_EQ(result.error, "the sound is longer than 20 minutes") << rate;
        EXPECT_LT(took, std::chrono::seconds(3)) << rate;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
