#include "platform/media/VideoSoundDecoder.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/content/Mp4Video.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::VideoSoundDecoder;
using tools::content::AudioClip;

constexpr std::size_t FRAMES = AudioClip::SAMPLE_RATE / 2;

// A short video whose sound has `channels` channels, each a tone of its own.
std::vector<std::uint8_t> videoWithChannels(int channels) {
    tools::content::Mp4Video video{16, 16, 10, 5, [](int, std::vector<std::uint32_t>&) {}, {}};
    video.sound.channels = channels;
    for (std::size_t i = 0; i < FRAMES; ++i) {
        const double t = static_cast<double>(i) / AudioClip::SAMPLE_RATE;
        for (int channel = 0; channel < channels; ++channel) {
            video.sound.samples.push_back(
                static_cast<float>(0.3 * std::sin(2 * 3.141592653589793 * 300 * (channel + 1) * t)));
        }
    }
    std::string error;
    auto bytes = video.encode(error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// The loudness of one side of interleaved samples.
double rms(std::span<const std::int16_t> samples, int channels, int channel) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size();
         i += static_cast<std::size_t>(channels)) {
        sum += static_cast<double>(samples[i]) * samples[i];
        ++count;
    }
    return count == 0 ? 0 : std::sqrt(sum / static_cast<double>(count)) / 32768;
}

class VideoSoundDecoderChannelsTest : public ::testing::TestWithParam<int> {};

// Mono stays mono; every other layout up to 7.1, whether the track's header names its
// channels or leaves them to the decoder's configuration (3 and 7 channels), is mixed down
// to stereo, the whole track long, heard on both sides.
TEST_P(VideoSoundDecoderChannelsTest, EveryChannelCountPlaysMonoAsMonoAndTheRestAsStereo) {
    const int channels = GetParam();
    const std::atomic<bool> stop{false};
    const VideoSoundDecoder::Result result =
        VideoSoundDecoder::decode(std::make_shared<const std::vector<std::uint8_t>>(videoWithChannels(channels)), stop);
    ASSERT_TRUE(result.pcm) << result.problem;
    EXPECT_EQ(result.problem, "");
    const int out = channels == 1 ? 1 : 2;
    EXPECT_EQ(result.pcm->channels(), out);
    EXPECT_EQ(result.pcm->frames(), static_cast<std::int64_t>(FRAMES));
    for (int side = 0; side < out; ++side) EXPECT_GT(rms(result.pcm->samples(), out, side), 0.05) << "side " << side;
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoSoundDecoderChannelsTest, ::testing::Range(1, 9));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
