#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrame.h"
#include "tools/content/IntroVideo.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::VideoDecoder;
using platform::media::VideoFrame;
using tools::content::IntroVideo;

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
    ASSERT_EQ(decoder->next(frame, 0, 0, error), VideoDecoder::Step::Frame) << error;
    const std::uint32_t leftAtStart = frame->pixel(2688 / 10, 559);
    const std::uint32_t rightAtStart = frame->pixel(2688 * 9 / 10, 559);
    int pictures = 1;
    while (decoder->next(frame, 0, 0, error) == VideoDecoder::Step::Frame) ++pictures;
    EXPECT_EQ(pictures, IntroVideo::FRAMES);
    EXPECT_NE(leftAtStart, frame->pixel(2688 / 10, 559));
    EXPECT_NE(rightAtStart, frame->pixel(2688 * 9 / 10, 559));
}

TEST(IntroVideoTest, TheSamePicturesGiveTheSameBytes) {
    auto shortVideo = IntroVideo::video();
    shortVideo.frameCount = 3;
    std::string error;
    const auto first = shortVideo.encode(error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first, shortVideo.encode(error));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
