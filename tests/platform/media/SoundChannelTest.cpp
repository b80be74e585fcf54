/*
 * Plays generated PCM through the engine fixture and checks the channel that comes back: its
 * position as it plays, repeats, ends or is stopped, its completion event, and its volume and pan.
 * Time moves only when a test asks for it: the fixture adds to `now` and advances the engine to
 * that total, and the mixed output is read from `captured`. Completions need delivery steps after
 * the rendering, so a test can act between the end of a sound and its event.
 */
#include "platform/media/SoundChannel.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/EventQueue.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/EngineFixture.h"
#include "platform/media/PcmPatterns.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::Event;
using platform::core::EventQueue;
using platform::media::AudioEngine;
using platform::media::Mixer;
using platform::media::SoundChannel;
using platform::media::SoundTransform;
using namespace platform::media::testing;

class SoundChannelTest : public EngineFixture {
protected:
    // The engine takes an absolute time, so calls add up: 200 and then 2000 leave it at 2200.
    void renderMilliseconds(std::int64_t milliseconds) {
        now += milliseconds;
        engine.advanceTo(now);
    }

    std::int64_t now = 0;
};

struct PositionCase {
    double startMilliseconds;
    int loops;
    std::int64_t renderMilliseconds;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const PositionCase& c) {
    return out << "from " << c.startMilliseconds << " ms, " << c.loops << " loops, " << c.renderMilliseconds
               << " ms rendered";
}

class SoundChannelPositionTest : public SoundChannelTest, public ::testing::WithParamInterface<PositionCase> {};

// A sound of 1000 ms.
TEST_P(SoundChannelPositionTest, ThePositionFollowsThePlayAndWrapsToTheStartAtEachRepeat) {
    const PositionCase c = GetParam();
    auto channel = engine.play(countingStereo(44100), c.startMilliseconds, c.loops, {});
    ASSERT_TRUE(channel);
    renderMilliseconds(c.renderMilliseconds);
    EXPECT_NEAR(channel->position(), c.expected, 1e-9);
}

// `loops` counts the repeats after the first pass, and each repeat begins at the start offset.
// From 400 with 2 loops, a pass lasts 600 ms: 700 rendered is one pass and 100 more, so 500; 1500
// is two passes and 300 more, so 700.
INSTANTIATE_TEST_SUITE_P(Cases, SoundChannelPositionTest,
                         ::testing::Values(PositionCase{0, 0, 0, 0}, PositionCase{250, 0, 0, 250},
                                           PositionCase{0, 0, 300, 300}, PositionCase{400, 2, 500, 900},
                                           PositionCase{400, 2, 700, 500}, PositionCase{400, 2, 1500, 700},
                                           // Past its last pass: where it ended.
                                           PositionCase{400, 1, 1300, 1000}, PositionCase{0, 0, 5000, 1000}));

TEST_F(SoundChannelTest, AStoppedChannelKeepsThePositionWhereItStoppedAndNeverCompletes) {
    auto channel = engine.play(countingStereo(44100), 100, 0, {});
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    renderMilliseconds(200);
    channel->stop();
    EXPECT_DOUBLE_EQ(channel->position(), 300);
    // Long enough to run past the 1000 ms end, had the stop not held.
    renderMilliseconds(2000);
    deliver();
    deliver();
    EXPECT_DOUBLE_EQ(channel->position(), 300);
    EXPECT_EQ(completions, 0);
    channel->stop();
    EXPECT_DOUBLE_EQ(channel->position(), 300);
}

TEST_F(SoundChannelTest, AStopBetweenTheEndAndItsDeliveryCancelsTheCompletion) {
    auto channel = engine.play(countingStereo(441), 0, 0, {});
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    // 441 frames last 10 ms, so the sound is over well before this.
    renderMilliseconds(50);
    engine.deliverCompletions();  // the completion is queued
    EXPECT_DOUBLE_EQ(channel->position(), 10);
    channel->stop();
    EventQueue::main().deliverDue();
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(channel->position(), 10);
}

TEST_F(SoundChannelTest, ANewTransformTakesEffectAtOnceAndIsKept) {
    auto channel = engine.play(constantStereo(44100, 16384), 0, 0, {1, 0});
    renderMilliseconds(100);
    channel->soundTransform({0.5, -1});
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.5);
    EXPECT_DOUBLE_EQ(channel->soundTransform().pan, -1);
    // Index of the first sample rendered after the change; stereo is interleaved, so a frame takes
    // two entries.
    const std::size_t changedAt = captured.size();
    renderMilliseconds(100);
    EXPECT_LT(captured[changedAt], 0.5f);
    const std::size_t settled = changedAt + 2 * Mixer::RAMP_FRAMES;
    // 16384 / 32768 is 0.5, halved by the volume; pan -1 leaves the right side silent.
    EXPECT_FLOAT_EQ(captured[settled], 0.25f);
    EXPECT_EQ(captured[settled + 1], 0.0f);
}

TEST_F(SoundChannelTest, ATransformSetAfterTheEndChangesNothingInTheMixer) {
    auto first = engine.play(constantStereo(441, 16384), 0, 0, {});
    renderMilliseconds(20);
    deliver();
    // The slot plays another sound now: the old channel must not reach it.
    auto second = engine.play(constantStereo(44100, 16384), 0, 0, {});
    // Without a reused slot the calls below could not reach the second sound, and the test would
    // prove nothing.
    ASSERT_EQ(second->voice().slot, first->voice().slot);
    first->soundTransform({0, 0});
    first->stop();
    renderMilliseconds(100);
    EXPECT_FLOAT_EQ(captured.back(), 0.5f);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
