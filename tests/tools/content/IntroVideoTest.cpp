/*
 * Encodes the intro video in memory and decodes it again with the platform's own decoders, so the
 * checks apply to what playback would get. One test looks at size, length and movement, one at the
 * sound track alone, and one at whether encoding is repeatable. The last two change their own copy
 * of the video to keep the encoding short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoSoundDecoder.h"
#include "tools/content/IntroVideo.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::VideoDecoder;
using platform::media::VideoFrame;
using platform::media::VideoSoundDecoder;
using tools::content::IntroVideo;

// Root mean square, a measure of loudness over a stretch; the empty case avoids dividing by zero.
double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(IntroVideoTest, IsTheDesignSizeLastsThreeSecondsAndItsPictureMoves) {
    std::string error;
    const auto bytes = IntroVideo::video().encode(error);
    ASSERT_TRUE(bytes) << error;
    auto decoder = VideoDecoder::open(*bytes, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->info().width, 2688);
    EXPECT_EQ(decoder->info().height, 1242);
    ASSERT_TRUE(decoder->info().durationMilliseconds);
    EXPECT_EQ(*decoder->info().durationMilliseconds, 3000);

    // The sun starts at the left and ends at the right.
    std::shared_ptr<VideoFrame> frame;
    // The first picture is taken on its own so that its pixels can be saved before later calls
    // replace the frame.
    ASSERT_EQ(decoder->next(frame, 0, 0, error), VideoDecoder::Step::Frame) << error;
    // Samples columns 268 and 2419 of row 559, a tenth of the width in from either side.
    const std::uint32_t leftAtStart = frame->pixel(2688 / 10, 559);
    const std::uint32_t rightAtStart = frame->pixel(2688 * 9 / 10, 559);
    // Starts at 1 for the picture already decoded above.
    int pictures = 1;
    while (decoder->next(frame, 0, 0, error) == VideoDecoder::Step::Frame) ++pictures;
    EXPECT_EQ(pictures, IntroVideo::FRAMES);
    // The call that ends the loop delivers no picture, so frame is expected to hold the last one
    // still.
    EXPECT_NE(leftAtStart, frame->pixel(2688 / 10, 559));
    EXPECT_NE(rightAtStart, frame->pixel(2688 * 9 / 10, 559));
}

// The music as the game decodes it from the video: as long as the pictures, faded out by
// the last one, far from full scale.
TEST(IntroVideoTest, ItsMusicLastsAsLongAsThePicturesAndEndsFadedOut) {
    // One picture is enough to carry the whole sound.
    auto video = IntroVideo::video();
    video.frameCount = 1;
    std::string error;
    const auto bytes = video.encode(error);
    ASSERT_TRUE(bytes) << error;
    const std::atomic<bool> never{false};
    const VideoSoundDecoder::Result sound =
        VideoSoundDecoder::decode(std::make_shared<const std::vector<std::uint8_t>>(*bytes), never);
    ASSERT_TRUE(sound.pcm) << sound.problem;
    EXPECT_EQ(sound.problem, "");
    EXPECT_EQ(sound.pcm->channels(), 2);
    // That is 132300 frames, counted per channel pair and not per sample.
    EXPECT_EQ(sound.pcm->frames(), 3 * 44100) << "neither the encoder's delay nor its padding is heard";

    std::vector<float> heard;
    // Scales 16-bit samples to -1 up to just under 1, so the limits below are fractions of full
    // scale.
    for (const std::int16_t sample : sound.pcm->samples()) heard.push_back(static_cast<float>(sample) / 32768.0F);
    float peak = 0;
    for (const float sample : heard) peak = std::max(peak, std::abs(sample));
    EXPECT_LT(peak, 0.8) << "far from full scale";
    // 882 interleaved samples are 441 frames of two channels, the last 10 ms at 44.1 kHz.
    const std::vector<float> lastPicturesEnd(heard.end() - 2 * 441, heard.end());
    // About 164 steps of the 16-bit range.
    EXPECT_LT(rms(lastPicturesEnd), 0.005) << "faded out";
}

TEST(IntroVideoTest, TheSamePicturesAndSoundGiveTheSameBytes) {
    auto shortVideo = IntroVideo::video();
    // Three pictures still exercise more than a single frame, at little cost.
    shortVideo.frameCount = 3;
    shortVideo.sound.samples.resize(shortVideo.sound.samples.size() / 10);
    std::string error;
    const auto first = shortVideo.encode(error);
    ASSERT_TRUE(first) << error;
    // Compares the optionals, so a second encoding that failed would be empty and count as
    // different.
    EXPECT_EQ(first, shortVideo.encode(error));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
