#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/HeadlessHost.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Event;
using platform::host::HeadlessHost;
using platform::media::AudioEngine;
using platform::media::PcmData;
using platform::media::SoundChannel;

// 100 ms of a constant level.
std::shared_ptr<const PcmData> shortSound() { return PcmData::own(std::vector<std::int16_t>(2 * 4410, 16384), 2); }

TEST(HeadlessHostSoundTest, ASoundTheGameDroppedPlaysToItsEndAndCompletesOnATick) {
    HeadlessHost host;
    std::vector<float> captured;
    AudioEngine::main().captureInto(&captured);
    int completions = 0;
    std::weak_ptr<SoundChannel> watched;
    {
        auto channel = AudioEngine::main().play(shortSound(), 0, 1, {});
        ASSERT_TRUE(channel);
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
        watched = channel;
    }
    host.tick(12);  // 200 ms rendered: both passes over, at the end of the last tick
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(captured.size(), 2u * 200 * 44100 / 1000);
    EXPECT_FLOAT_EQ(captured[2 * 8000], 0.5f);
    host.tick();
    // The first frame after both passes, rendered by this tick.
    ASSERT_GT(captured.size(), 2u * 8820);
    EXPECT_EQ(captured[2 * 8820], 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(watched.expired());
    host.tick(10);
    EXPECT_EQ(completions, 1);
    AudioEngine::main().captureInto(nullptr);
}

TEST(HeadlessHostSoundTest, ANewHostStartsWithEveryVoiceFreeAndNoCompletionOfTheLastRun) {
    int completions = 0;
    {
        HeadlessHost host;
        auto channel = AudioEngine::main().play(shortSound(), 0, 0, {});
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
        for (int i = 0; i < 31; ++i) AudioEngine::main().play(shortSound(), 0, 5, {});
        host.tick(6);  // the short one has just ended: its completion is not yet collected
    }
    HeadlessHost host;
    EXPECT_EQ(AudioEngine::main().mixer().busyVoices(), 0);
    host.tick(5);
    EXPECT_EQ(completions, 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
