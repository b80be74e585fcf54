#include "platform/media/AudioEngine.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/media/EngineFixture.h"
#include "platform/media/PcmPatterns.h"
#include "platform/media/SoundChannel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventQueue;
using platform::media::AudioEngine;
using platform::media::Mixer;
using platform::media::SoundChannel;
using platform::media::SoundTransform;
using namespace platform::media::testing;

// An engine on a virtual clock, stepped the way the headless host steps it: at the start
// of a tick completions become queued tasks and due tasks run, after it the clock moves
// and the audio due is rendered into `captured`.
class AudioEngineTest : public EngineFixture {
protected:
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            deliver();
            Clock::advance(16);
            engine.advanceTo(Clock::getTimer());
        }
    }
};

TEST_F(AudioEngineTest, TheClockRendersExactlyTheFramesDueWithoutDrift) {
    // 60 ticks of 16 or 17 ms make one second: 44100 frames, not 60 x 705.
    for (int tick = 1; tick <= 60; ++tick) engine.advanceTo(tick * 1000 / 60);
    EXPECT_EQ(captured.size(), 2u * 44100);
    engine.advanceTo(1000);
    engine.advanceTo(990);
    EXPECT_EQ(captured.size(), 2u * 44100);
    engine.advanceTo(1001);
    EXPECT_EQ(captured.size(), 2u * 44144);
}

TEST_F(AudioEngineTest, ARepeatedPlayCompletesOnceOnTheMainThreadAfterItsLastPass) {
    const auto pcm = constantStereo(441, 8000);  // 10 ms a pass
    auto channel = engine.play(pcm, 0, 4, {});
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    tick(3);  // 48 ms rendered: the last pass not over
    EXPECT_EQ(completions, 0);
    tick(1);  // rendered to its end, not yet reported
    EXPECT_EQ(completions, 0);
    tick(1);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(channel->position(), 10.0);
    tick(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioEngineTest, AChannelTheGameDroppedPlaysToItsEndAndIsForgottenAfterItsCompletion) {
    const auto pcm = constantStereo(4410, 16384);
    std::weak_ptr<SoundChannel> dropped;
    int completions = 0;
    {
        auto channel = engine.play(pcm, 0, 0, {});
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
        dropped = channel;
    }
    EXPECT_FALSE(dropped.expired());
    tick(8);
    ASSERT_GE(captured.size(), 2u * 4410);
    EXPECT_FLOAT_EQ(captured[2 * 4000], 0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(dropped.expired());
}

TEST_F(AudioEngineTest, AStoppedChannelIsForgottenAtOnceAndNeverCompletes) {
    auto channel = engine.play(constantStereo(441, 8000), 0, 0, {});
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    std::weak_ptr<SoundChannel> watched = channel;
    channel->stop();
    channel.reset();
    EXPECT_TRUE(watched.expired());
    tick(5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.mixer().busyVoices(), 0);
}

TEST_F(AudioEngineTest, StartPositionsBeforeTheStartPlayFromItAndAtOrPastTheEndGiveNoChannel) {
    const auto pcm = constantStereo(4410, 100);  // 100 ms
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(engine.play(pcm, 100, 0, {}));
    EXPECT_FALSE(engine.play(pcm, 250, 3, {}));
    EXPECT_FALSE(engine.play(nullptr, 0, 0, {}));
    EXPECT_EQ(engine.mixer().busyVoices(), 0);
    for (double start : {-5.0, nan, -std::numeric_limits<double>::infinity()}) {
        auto channel = engine.play(pcm, start, 0, {});
        ASSERT_TRUE(channel) << start;
        EXPECT_EQ(channel->position(), 0.0) << start;
    }
    auto late = engine.play(pcm, 99.99, 0, {});
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->position(), 99.98, 0.01);
}

TEST_F(AudioEngineTest, WithEveryVoiceBusyAPlayGivesNoChannel) {
    const auto pcm = constantStereo(44100, 100);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < Mixer::CHANNELS; ++i) channels.push_back(engine.play(pcm, 0, 0, {}));
    EXPECT_FALSE(engine.play(pcm, 0, 0, {}));
    channels[3]->stop();
    tick(1);
    EXPECT_TRUE(engine.play(pcm, 0, 0, {}));
}

// Reported once per pile-up: a scene at the limit would otherwise report every sound it
// tries while its voices come and go.
TEST_F(AudioEngineTest, APlayRefusedForWantOfAVoiceIsReportedOncePerPileUp) {
    ErrorCapture reports;
    const auto pcm = constantStereo(44100, 100);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < Mixer::CHANNELS; ++i) channels.push_back(engine.play(pcm, 0, 0, {}));
    EXPECT_FALSE(engine.play(pcm, 99999, 0, {}));  // nothing to play is no shortage
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(engine.play(pcm, 0, 0, {}));
    EXPECT_FALSE(engine.play(pcm, 0, 0, {}));
    ASSERT_EQ(reports.messages().size(), 1u);
    EXPECT_EQ(reports.messages()[0], "no free sound voice: all 32 are playing, a sound is dropped");

    // Voices come and go at the limit: the same pile-up.
    for (int i = 0; i < 4; ++i) channels[static_cast<std::size_t>(i)]->stop();
    tick(1);
    for (int i = 0; i < 4; ++i) channels[static_cast<std::size_t>(i)] = engine.play(pcm, 0, 0, {});
    EXPECT_FALSE(engine.play(pcm, 0, 0, {}));
    EXPECT_EQ(reports.messages().size(), 1u);

    // Once half the voices were free, the next refusal is news.
    for (int i = 0; i < Mixer::CHANNELS / 2; ++i) channels[static_cast<std::size_t>(i)]->stop();
    tick(2);  // faded out, then taken in at the start of the next tick
    for (int i = 0; i < Mixer::CHANNELS / 2; ++i) channels[static_cast<std::size_t>(i)] = engine.play(pcm, 0, 0, {});
    EXPECT_FALSE(engine.play(pcm, 0, 0, {}));
    EXPECT_EQ(reports.messages().size(), 2u);
}

TEST_F(AudioEngineTest, ResetSilencesDropsPendingCompletionsAndRestartsTheClock) {
    auto channel = engine.play(constantStereo(441, 8000), 0, 0, {});
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    engine.play(constantStereo(44100, 8000), 0, 0, {});
    tick(1);  // the short one ended, its completion not yet collected
    engine.reset();
    Clock::set(0);  // as a host starting afresh does
    EXPECT_EQ(engine.mixer().busyVoices(), 0);
    EXPECT_FALSE(engine.deviceDriven());
    tick(3);
    EXPECT_EQ(completions, 0);
    // The capture ended with the reset, and the clock counts from 0 again.
    EXPECT_EQ(captured.size(), 2u * (16 * 44100 / 1000));
    std::vector<float> fresh;
    engine.captureInto(&fresh);
    engine.advanceTo(58);
    EXPECT_EQ(fresh.size(), 2u * 441);
}

TEST_F(AudioEngineTest, ADeviceDrivenEngineLeavesTheRenderingToTheDevice) {
    auto channel = engine.play(constantStereo(44100, 8000), 0, 0, {});
    engine.setDeviceDriven(true);
    engine.advanceTo(500);
    EXPECT_TRUE(captured.empty());
    std::vector<float> device(2 * 441);
    engine.mixer().render(device.data(), 441);
    EXPECT_DOUBLE_EQ(channel->position(), 10.0);
    // Back on the clock, from where the clock is now: no burst of the time in between.
    engine.setDeviceDriven(false);
    engine.advanceTo(600);
    engine.advanceTo(610);
    EXPECT_EQ(captured.size(), 2u * 441);
}

TEST_F(AudioEngineTest, AnEndedChannelGivenBackIsArmedForTheNewPlayAndCompletesAgain) {
    const auto pcm = constantStereo(441, 8000);  // 10 ms
    auto channel = engine.play(pcm, 0, 0, {});
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    // Still playing: not for reuse.
    EXPECT_NE(engine.play(pcm, 0, 0, {}, std::nullopt, channel), channel);
    tick(3);
    ASSERT_EQ(completions, 1);
    ASSERT_TRUE(channel->hasEnded());

    EXPECT_EQ(engine.play(pcm, 5, 0, {}, std::nullopt, channel), channel);
    EXPECT_FALSE(channel->hasEnded());
    EXPECT_NEAR(channel->position(), 5.0, 0.05);
    tick(3);
    EXPECT_EQ(completions, 2);
    EXPECT_DOUBLE_EQ(channel->position(), 10.0);

    channel->stop();
    EXPECT_EQ(engine.play(pcm, 0, 0, {}, std::nullopt, channel), channel);
    tick(3);
    EXPECT_EQ(completions, 3);
}

TEST_F(AudioEngineTest, ChannelsEndingInOneTickAreToldInOrderAndAListenerThatThrowsStopsOnlyItsOwn) {
    ErrorCapture reports;
    const auto pcm = constantStereo(441, 8000);
    std::vector<int> told;
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < 3; ++i) {
        channels.push_back(engine.play(pcm, 0, 0, {}));
        channels.back()->addEventListener(SoundChannel::SOUND_COMPLETE, [&told, i](Event&) {
            told.push_back(i);
            if (i == 0) throw std::runtime_error("listener failed");
        });
    }
    tick(3);
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(reports.contains("listener failed"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
