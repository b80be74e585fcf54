/*
 * Checks where the intro video and the studio splash are placed, then plays the video on a
 * headless host and watches how it ends. The placement tests call pure functions with screen
 * sizes. The playing tests share a fixture whose callback counts in `ended`: they start a file,
 * tick the host until the count rises, and often tick on to show that it does not rise again.
 * Closing the video empties the plane, silences the sound and keeps the callback from coming.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/DeviceProfile.h"
#include "app/shell/IntroVideo.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/sound/SoundManager.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/display/StageVideo.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryReader.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/media/NetStream.h"
#include "platform/media/StageVideoPlane.h"
#include "support/DrawnWhenRead.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::IntroVideo;
using app::shell::Pelagrin;

TEST(IntroVideoViewportTest, TheVideoFillsTheHeightCentredAndTheSplashIsScaledToIt) {
    struct Case {
        int width;
        int height;
        double videoWidth;
        double videoX;
        double splashScale;
        double splashX;
    };
    // The video's width is the height times 2532/1170, rounded, and x is half of what is left: at
    // 1334x750 that gives 1623 and (1334 - 1623) / 2 = -144.5. The splash is scaled by
    // height/1280, and the space beside its 2272 units is rounded before it is halved: at
    // 2532x1170, 2532 - 2076.75 = 455.25 becomes 455, so x is 227.5.
    const std::vector<Case> cases{
        {2532, 1170, 2532, 0, 0.9140625, 227.5},
        {2048, 1536, 3324, -638, 1.2, -339},
        {2436, 1125, 2435, 0.5, 1125.0 / 1280, std::floor(2436 - 2272 * (1125.0 / 1280) + 0.5) * 0.5},
        {1334, 750, 1623, -144.5, 750.0 / 1280, std::floor(1334 - 2272 * (750.0 / 1280) + 0.5) * 0.5},
    };
    for (const Case& c : cases) {
        const auto viewport = IntroVideo::viewport(c.width, c.height);
        EXPECT_DOUBLE_EQ(viewport.width, c.videoWidth) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(viewport.x, c.videoX) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(viewport.y, 0);
        EXPECT_DOUBLE_EQ(viewport.height, c.height);
        EXPECT_DOUBLE_EQ(Pelagrin::splashScale(c.height), c.splashScale) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(Pelagrin::splashX(c.width, c.height), c.splashX) << c.width << "x" << c.height;
    }
}

// Placed as the start places it, the demo's studio splash covers each device's whole
// screen, as the video before it and the title after it do.
TEST(IntroVideoViewportTest, TheDemoSplashFillsTheScreenOfEveryDevice) {
    std::ifstream file(std::filesystem::path(PELAGRIN_DEMO_APP) / "enterState" / "splash.swf", std::ios::binary);
    // The file is read byte by byte with stream buffer iterators, which skip no white space. The
    // braces also keep this from being read as a function declaration.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto data = platform::library::LibraryReader::read(bytes, "splash.swf");
    ASSERT_TRUE(data.has_value());
    const auto movie = platform::library::Library::build(*data)->root();
    // Measured in the movie's own coordinates, so the scale and x are applied by hand below. At
    // 2532x1170 x is 227.5, and the drawing must therefore reach about 249 units to the left of
    // its origin to touch the screen's edge.
    const auto box = movie->getBounds(movie.get());
    for (const auto& device : app::shell::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        const double scale = Pelagrin::splashScale(device.height);
        const double x = Pelagrin::splashX(device.width, device.height);
        EXPECT_LE(x + box.left() * scale, 0);
        EXPECT_GE(x + box.right() * scale, device.width);
        EXPECT_LE(box.top() * scale, 0);
        EXPECT_GE(box.bottom() * scale, device.height);
    }
}

// The video on the headless host's plane: however the stream ends, or fails to, the
// start is told exactly once.
class IntroVideoTest : public ::testing::Test {
protected:
    void play(const std::filesystem::path& file) {
        video.play(host.stage(), "file://" + file.string(), IntroVideo::viewport(1334, 750));
    }
    // Gives the number of ticks it took, or -1 if the end did not come. An end on the third tick
    // gives 3, and one that came before the call gives 0, so callers test for at least 0.
    int ticksUntilEnded(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (ended > 0) return i;
            host.tick();
        }
        return ended > 0 ? frames : -1;
    }

    // The order of these members matters: the video is built last and destroyed first, so the host
    // it plays on and the counter its callback writes to outlive it.
    platform::host::HeadlessHost host{test_support::drawnWhenRead()};
    int ended = 0;
    IntroVideo video{[this] { ++ended; }};
};

TEST_F(IntroVideoTest, TheDemoVideoEndsWithItsStopAndLeavesThePlaneEmptyWhenClosed) {
    play(std::filesystem::path(PELAGRIN_DEMO_APP) / "enterState" / "splash.mp4");
    // The host's StageVideoPlane shows the stream until the video is closed.
    const auto plane = std::dynamic_pointer_cast<platform::media::StageVideoPlane>(host.stage().stageVideos().front());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->attachedStream(), video.stream());
    ASSERT_GE(ticksUntilEnded(60 * 30), 0);
    const auto length = video.stream()->duration();
    ASSERT_TRUE(length.has_value());
    // The duration is in seconds and the timer in milliseconds. The timer is compared without a
    // start mark, which relies on the clock being near zero when play begins. The upper bound
    // shows that the end came from the stream and not from the stall limit.
    EXPECT_GE(platform::core::Clock::getTimer(), *length * 1000) << "ended by its stop, not before";
    EXPECT_LT(platform::core::Clock::getTimer(), *length * 1000 + IntroVideo::STALL_MILLISECONDS);
    video.close();
    EXPECT_EQ(plane->attachedStream(), nullptr);
    EXPECT_EQ(plane->videoWidth(), 0);
    // The extra ticks would bring out a second callback after closing.
    host.tick(10);
    EXPECT_EQ(ended, 1);
}

// The demo's intro has music of its own, as loud as the menu's music plays, silent when
// the game's sound was muted before it started; closing the video ends it.
TEST_F(IntroVideoTest, TheDemoVideoIsHeardUnlessTheGameIsMutedUntilItIsClosed) {
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    // Root mean square of the samples: 0.3 and -0.4 give the root of 0.25 / 2, about 0.35. An
    // empty capture counts as silence, which also avoids dividing by zero.
    const auto loudness = [](std::span<const float> heard) {
        double sum = 0;
        for (const float sample : heard) sum += static_cast<double>(sample) * sample;
        return heard.empty() ? 0 : std::sqrt(sum / static_cast<double>(heard.size()));
    };
    // The menu's music at the volume its sound set gives it.
    std::ifstream file(std::filesystem::path(PELAGRIN_DEMO_APP) / "sounds" / "fx2" / "menuMusic.mp3", std::ios::binary);
    const std::vector<std::uint8_t> mp3{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto menuMusic = platform::media::Mp3Decoder::decode(mp3);
    ASSERT_TRUE(menuMusic.pcm) << menuMusic.error;
    std::vector<float> menu;
    // Brings 16-bit samples to the range of the captured floats and applies the volume, so 16384
    // becomes 0.35.
    for (const std::int16_t sample : menuMusic.pcm->samples()) menu.push_back(0.7F * sample / 32768.0F);

    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        // Muting has to come before play, because the test is about the setting the video finds
        // when it starts.
        com::kovra::sound::SoundManager::getInstance().mute(muted);
        std::vector<float> heard;
        platform::media::AudioEngine::main().captureInto(&heard);
        play(std::filesystem::path(PELAGRIN_DEMO_APP) / "enterState" / "splash.mp4");
        // Past the music's first swell, to the middle of the video.
        host.tick(30);
        heard.clear();
        host.tick(60);
        if (muted) {
            EXPECT_EQ(loudness(heard), 0);
        } else {
            EXPECT_GT(loudness(heard), 0.75 * loudness(menu));
            EXPECT_LT(loudness(heard), 1.25 * loudness(menu));
        }
        video.close();
        // One tick passes before the buffer is cleared, so sound from the moment of closing is not
        // counted as heard afterwards.
        host.tick();
        heard.clear();
        host.tick(30);
        EXPECT_EQ(loudness(heard), 0) << "closed";
        // The engine holds a pointer to `heard`, which ends with this pass of the loop, so the
        // capture has to be taken off first.
        platform::media::AudioEngine::main().captureInto(nullptr);
    }
}

TEST_F(IntroVideoTest, AFileThatCannotBePlayedEndsTheVideoAtOnce) {
    const auto folder = test_support::scratchFolder("IntroVideo");
    std::filesystem::create_directories(folder);
    const auto garbage = folder / "garbage.mp4";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // it is played.
    std::ofstream(garbage) << "this is no video at all";
    for (const auto& file : {folder / "missing.mp4", garbage}) {
        // The count is set back for each file, since both run on the same fixture and video.
        ended = 0;
        play(file);
        EXPECT_GE(ticksUntilEnded(60), 0) << file;
        host.tick(10);
        EXPECT_EQ(ended, 1) << file;
        video.close();
    }
}

TEST_F(IntroVideoTest, AStreamThatNeverReportsItsEndIsEndedAFewSecondsPastItsLength) {
    play(std::filesystem::path(PELAGRIN_DEMO_APP) / "enterState" / "splash.mp4");
    // A stream that says nothing more.
    video.stream()->removeAllEventListeners();
    // With its listeners gone the stream can no longer tell the video that it is over, so the end
    // has to come from the video's own watch on the time.
    host.tick();
    const std::int32_t from = platform::core::Clock::getTimer();
    ASSERT_GE(ticksUntilEnded(60 * 40), 0);
    const auto length = video.stream()->duration();
    ASSERT_TRUE(length.has_value());
    const double waited = platform::core::Clock::getTimer() - from;
    // The end is due at the length plus STALL_MILLISECONDS. It may be noticed up to
    // WATCH_MILLISECONDS late, and 50 on either side allows for the ticks around the measurement.
    EXPECT_GT(waited, *length * 1000 + IntroVideo::STALL_MILLISECONDS - 50);
    EXPECT_LT(waited, *length * 1000 + IntroVideo::STALL_MILLISECONDS + IntroVideo::WATCH_MILLISECONDS + 50);
    host.tick(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(IntroVideoTest, AClosedVideoNeverCallsBack) {
    play(std::filesystem::path(PELAGRIN_DEMO_APP) / "enterState" / "missing.mp4");
    // Closed before the first tick. A missing file would otherwise end the video and call back, as
    // the test of unplayable files shows.
    video.close();
    host.tick(60 * 40);
    EXPECT_EQ(ended, 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
