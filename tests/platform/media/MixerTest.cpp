/*
 * Drives a mixer by hand: a test starts voices on generated sample patterns, renders frames into a
 * buffer and compares them with the samples they should have come from. A voice that plays to its
 * end is reported by the next collect, so tests render first and collect afterwards. Starts, stops
 * and volume changes are faded over RAMP frames, which is why exact comparisons begin only once a
 * fade is over. One test plays a stream instead, filled by a second thread while the render waits
 * for it.
 */
#include "platform/media/Mixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/PcmPatterns.h"
#include "platform/media/PcmStream.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::Mixer;
using platform::media::PcmData;
using platform::media::PcmStream;
using namespace platform::media::testing;

constexpr int RAMP = Mixer::RAMP_FRAMES;

// Renders in odd-sized pieces so that wraps and ramps fall inside and across them.
std::vector<float> renderFrames(Mixer& mixer, int frames, int piece = 333) {
    // Each frame takes two floats, left then right, so frame f sits at 2 * f and 2 * f + 1. The
    // last piece is cut to the frames that remain.
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    for (int done = 0; done < frames; done += piece) {
        mixer.render(out.data() + 2 * done, std::min(piece, frames - done));
    }
    return out;
}

// The repeats come on top of the first pass: 1000 frames from 250 with 2 repeats play 750 frames
// three times, 2250 in all.
struct SeamCase {
    int frames;
    int channels;
    int startFrame;
    int repeats;
};

std::ostream& operator<<(std::ostream& out, const SeamCase& c) {
    return out << c.frames << " frames x" << c.channels << " from " << c.startFrame << ", " << c.repeats << " repeats";
}

class MixerSeamTest : public ::testing::TestWithParam<SeamCase> {};

// After the fade-in every output frame is the source frame the play has reached, across
// each wrap back to the start position, and nothing follows the last pass.
TEST_P(MixerSeamTest, RepeatsJoinTheSamplesExactlyAndEndWithOneCompletion) {
    const SeamCase c = GetParam();
    const auto pcm = c.channels == 2 ? countingStereo(c.frames) : countingMono(c.frames);
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.start(pcm, c.startFrame, c.repeats, 1, 0);
    ASSERT_TRUE(voice);

    // Every pass, the first included, begins at startFrame and not at 0. For 400 frames from 300
    // with 40 repeats a pass is 100 frames and the total 4100, so output frame 250 comes from
    // source frame 300 + 250 % 100 = 350.
    const int pass = c.frames - c.startFrame;
    const int total = pass * (c.repeats + 1);
    const auto out = renderFrames(mixer, total + 500);
    const auto samples = pcm->samples();
    for (int f = RAMP; f < total; ++f) {
        const int source = c.startFrame + f % pass;
        const std::int16_t left = samples[static_cast<std::size_t>(source * c.channels)];
        // For mono, channels - 1 is 0 and this reads the same sample as the left side; for stereo
        // it reads the one after it.
        const std::int16_t right = samples[static_cast<std::size_t>(source * c.channels + c.channels - 1)];
        ASSERT_EQ(out[2 * f], full(left)) << "frame " << f;
        ASSERT_EQ(out[2 * f + 1], full(right)) << "frame " << f;
    }
    for (int f = total; f < total + 500; ++f) ASSERT_EQ(out[2 * f], 0.0f) << "frame " << f;

    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], voice);
    EXPECT_EQ(mixer.busyVoices(), 0);
    // The vector is not emptied before the second collect, so a size that is still 1 means the
    // completion was reported once and not again.
    renderFrames(mixer, 1000);
    mixer.collect(finished);
    EXPECT_EQ(finished.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerSeamTest,
                         ::testing::Values(SeamCase{2000, 2, 0, 0}, SeamCase{1000, 2, 0, 3}, SeamCase{1000, 2, 250, 2},
                                           SeamCase{700, 1, 10, 4},
                                           // Passes shorter than a render piece: several wraps in one.
                                           SeamCase{400, 2, 300, 40}));

TEST(MixerTest, ThePositionIsTheStartFrameUntilRenderedThenFollowsThePlayAndWraps) {
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.start(countingStereo(1000), 200, 1, 1, 0);
    EXPECT_EQ(mixer.positionFrames(voice), 200);
    renderFrames(mixer, 300);
    // 200 + 300: the position counts from the start of the sound, not from the start frame.
    EXPECT_EQ(mixer.positionFrames(voice), 500);
    renderFrames(mixer, 600);  // 800 frames into the first pass of 800, 100 into the second
    EXPECT_EQ(mixer.positionFrames(voice), 300);
    // With the 900 frames already rendered this makes 1600, exactly the two passes of 800, so the
    // voice ends on the last frame of this render.
    renderFrames(mixer, 700);
    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    EXPECT_EQ(mixer.positionFrames(voice), -1);
}

TEST(MixerTest, ThirtyTwoVoicesAtMostAndAReleasedOneIsFreeAgain) {
    Mixer mixer;
    const auto pcm = countingStereo(5000);
    std::vector<Mixer::VoiceId> voices;
    for (int i = 0; i < Mixer::CHANNELS; ++i) voices.push_back(mixer.start(pcm, 0, 0, 0.01, 0));
    for (const auto& voice : voices) EXPECT_TRUE(voice);
    EXPECT_FALSE(mixer.start(pcm, 0, 0, 1, 0));
    EXPECT_EQ(mixer.busyVoices(), Mixer::CHANNELS);

    // A stopped voice holds its slot until its fade-out has been rendered.
    mixer.stop(voices[7]);
    // Nothing has been rendered since the stop, so all the slots are still taken.
    EXPECT_FALSE(mixer.start(pcm, 0, 0, 1, 0));
    renderFrames(mixer, RAMP);
    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    // The slot was freed by a stop, and a stop is not reported as a completion.
    EXPECT_TRUE(finished.empty());
    const Mixer::VoiceId reused = mixer.start(pcm, 0, 0, 1, 0);
    ASSERT_TRUE(reused);
    // Only the stopped voice's slot is free, so the new voice must land there. The generation is
    // what tells the two ids apart.
    EXPECT_EQ(reused.slot, voices[7].slot);
    EXPECT_NE(reused.generation, voices[7].generation);
    // The old id names nothing now, even though its slot plays again.
    EXPECT_EQ(mixer.positionFrames(voices[7]), -1);
    mixer.setVolume(voices[7], 0, 0);
    mixer.stop(voices[7]);
    renderFrames(mixer, 2 * RAMP);
    // Had the stop through the old id reached the new voice, its fade-out would be over by now and
    // the position would be -1.
    EXPECT_GE(mixer.positionFrames(reused), 2 * RAMP);
}

TEST(MixerTest, AStartAtOrAfterTheEndOrOfNothingGivesNoVoice) {
    Mixer mixer;
    const auto pcm = countingStereo(100);
    EXPECT_FALSE(mixer.start(pcm, 100, 0, 1, 0));
    EXPECT_FALSE(mixer.start(pcm, 5000, 3, 1, 0));
    EXPECT_FALSE(mixer.start(nullptr, 0, 0, 1, 0));
    EXPECT_FALSE(mixer.start(PcmData::own({}, 2), 0, 0, 1, 0));
    EXPECT_EQ(mixer.busyVoices(), 0);
    // A negative start frame is moved up to 0 rather than refused, unlike a start at or past the
    // end.
    const Mixer::VoiceId fromBefore = mixer.start(pcm, -40, 0, 1, 0);
    ASSERT_TRUE(fromBefore);
    EXPECT_EQ(mixer.positionFrames(fromBefore), 0);
}

// The last two fields are the gain of each side once the ramp is over. A pan lowers the side it
// moves away from: volume 0.8 at pan -0.5 keeps 0.8 on the left and gives 0.8 x 0.5 = 0.4 on the
// right.
struct RampCase {
    const char* name;
    double fromVolume, fromPan, toVolume, toPan;
    float leftAfter, rightAfter;
};

class MixerRampTest : public ::testing::TestWithParam<RampCase> {};

// A change reaches the output at the next render, moves in steps no larger than the
// ramp allows and lands on its level after RAMP_FRAMES.
TEST_P(MixerRampTest, AVolumeChangeMovesInSmallStepsToItsLevel) {
    const RampCase c = GetParam();
    Mixer mixer;
    const std::int16_t level = 16384;  // 0.5 at full volume
    const Mixer::VoiceId voice = mixer.start(constantStereo(20000, level), 0, 0, c.fromVolume, c.fromPan);
    const auto before = renderFrames(mixer, 1000);
    mixer.setVolume(voice, c.toVolume, c.toPan);
    const auto after = renderFrames(mixer, 1000, 100);

    // The largest change here is a side going between 0.5 and silence, which spread evenly over
    // the ramp gives 0.5 / RAMP a frame. The small extra allows for float rounding.
    const float maxStep = 0.5f / RAMP + 1e-6f;
    for (int side = 0; side < 2; ++side) {
        // Starting from the last frame before the change puts the join between the two renders
        // under the same limit.
        float previous = before[2 * 999 + side];
        for (int f = 0; f < 1000; ++f) {
            const float now = after[2 * f + side];
            ASSERT_LE(std::fabs(now - previous), maxStep) << "side " << side << " frame " << f;
            previous = now;
        }
    }
    // At once: the first frame after the change has moved already.
    if (0.5f * c.leftAfter != before[2 * 999]) {
        // In panHalfLeft the left side keeps its level, so the condition spares that case from
        // having to move.
        EXPECT_NE(after[0], before[2 * 999]);
    }
    for (int f = RAMP; f < 1000; ++f) {
        ASSERT_FLOAT_EQ(after[2 * f], 0.5f * c.leftAfter) << f;
        ASSERT_FLOAT_EQ(after[2 * f + 1], 0.5f * c.rightAfter) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerRampTest,
                         ::testing::Values(RampCase{"down", 1, 0, 0, 0, 0, 0}, RampCase{"up", 0.2, 0, 1, 0, 1, 1},
                                           RampCase{"panRight", 1, 0, 1, 1, 0, 1},
                                           RampCase{"panHalfLeft", 0.8, 0, 0.8, -0.5, 0.8f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerTest, AStartFadesInOverTheRamp) {
    Mixer mixer;
    mixer.start(constantStereo(2000, 16384), 0, 0, 1, 0);
    const auto out = renderFrames(mixer, 1000);
    EXPECT_LT(out[0], 0.5f / RAMP * 2);
    // The fade covers frames 0 to RAMP - 1, and its last frame is already at the full level.
    EXPECT_FLOAT_EQ(out[2 * (RAMP - 1)], 0.5f);
    for (int f = 1; f < RAMP; ++f) EXPECT_GT(out[2 * f], out[2 * f - 2]);
}

TEST(MixerTest, AStopFadesOutFreesTheVoiceAndNeverCompletes) {
    Mixer mixer;
    // The voice reaches its end inside the fade-out: still no completion.
    const Mixer::VoiceId voice = mixer.start(constantStereo(1000 + RAMP / 2, 16384), 0, 0, 1, 0);
    const auto playing = renderFrames(mixer, 1000);
    EXPECT_FLOAT_EQ(playing[2 * 999], 0.5f);
    mixer.stop(voice);
    const auto stopping = renderFrames(mixer, 2 * RAMP);
    EXPECT_GT(stopping[0], 0.0f);
    EXPECT_LT(stopping[0], 0.5f);
    // The samples run out RAMP / 2 frames after the stop. By then the fade has brought 0.5 down to
    // about 0.25, so nothing later may be louder.
    for (int f = RAMP / 2; f < 2 * RAMP; ++f) ASSERT_LE(stopping[2 * f], 0.25f + 1e-3f);
    for (int f = RAMP; f < 2 * RAMP; ++f) ASSERT_EQ(stopping[2 * f], 0.0f);
    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST(MixerTest, AVoiceStoppedBeforeAnyRenderSoundsNotAtAllAndNeverCompletes) {
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.start(constantStereo(100, 30000), 0, 0, 1, 0);
    // No sample of this voice has been heard, so there is nothing to fade out and even the first
    // frames must be silent.
    mixer.stop(voice);
    const auto out = renderFrames(mixer, 2 * RAMP);
    for (float sample : out) ASSERT_EQ(sample, 0.0f);
    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST(MixerTest, AStopAfterTheEndButBeforeTheCollectDropsTheCompletion) {
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.start(constantStereo(100, 30000), 0, 0, 1, 0);
    // The sound has only 100 frames, so the voice has ended by now and its completion is waiting
    // to be collected. The stop has to withdraw it.
    renderFrames(mixer, 200);
    mixer.stop(voice);
    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST(MixerTest, VolumesThatAreNotFiniteAreSilenceAndOthersAreClamped) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Mixer mixer;
    const auto pcm = constantStereo(5000, 16384);
    const Mixer::VoiceId silentNan = mixer.start(pcm, 0, 0, nan, 0);
    const Mixer::VoiceId silentInf = mixer.start(pcm, 0, 0, inf, nan);
    // The volume of 7.5 is cut to 1, and the infinite pan counts as 0, the middle. An infinite
    // volume, as in the voice above, is silence instead and not the maximum.
    const Mixer::VoiceId clamped = mixer.start(pcm, 0, 0, 7.5, -inf);
    ASSERT_TRUE(silentNan && silentInf && clamped);
    auto out = renderFrames(mixer, 1000);
    for (int f = RAMP; f < 1000; ++f) {
        ASSERT_FLOAT_EQ(out[2 * f], 0.5f) << f;  // the clamped voice alone, panned by 0
        ASSERT_FLOAT_EQ(out[2 * f + 1], 0.5f) << f;
    }
    mixer.setVolume(clamped, -inf, 0);
    mixer.setVolume(silentNan, nan, nan);
    // This reaches frame 2000 of 5000, so the silence comes from the volumes and not from the
    // sound running out.
    out = renderFrames(mixer, 1000);
    for (float sample : out) ASSERT_TRUE(std::isfinite(sample));
    for (int f = RAMP; f < 1000; ++f) ASSERT_EQ(out[2 * f], 0.0f);
}

TEST(MixerTest, MonoPlaysOnBothSides) {
    const auto mono = PcmData::own(std::vector<std::int16_t>(3000, 24000), 1);
    Mixer quiet;
    quiet.start(mono, 0, 0, 0.5, 0);
    const auto half = renderFrames(quiet, 1000);
    EXPECT_FLOAT_EQ(half[2 * 800], 0.5f * full(24000));
    EXPECT_FLOAT_EQ(half[2 * 800 + 1], 0.5f * full(24000));
}

// A full-scale tone on both sides, a second long.
std::shared_ptr<const PcmData> fullScaleTone() {
    std::vector<std::int16_t> samples;
    for (int f = 0; f < PcmData::SAMPLE_RATE; ++f) {
        const auto sample = static_cast<std::int16_t>(
            std::lround(32767 * std::sin(2 * std::numbers::pi * 440 * f / PcmData::SAMPLE_RATE)));
        samples.push_back(sample);
        samples.push_back(sample);
    }
    return PcmData::own(std::move(samples), 2);
}

// What the voices add up to, in the mixer's order, once their fade-ins are over.
float plainSum(std::int16_t sample, int voices, float volume) {
    float sum = 0;
    // The sum is built by repeated addition because floats round at every step. Multiplying once
    // by the number of voices could differ in the last bit and fail the exact comparison.
    for (int i = 0; i < voices; ++i) sum += static_cast<float>(sample) * (volume / 32768.0f);
    return sum;
}

TEST(MixerTest, AQuietSceneIsMixedBitForBitAndAPileUpNeverClipsHard) {
    const auto tone = fullScaleTone();
    const auto samples = tone->samples();
    {
        SCOPED_TRACE("three voices adding up to just under full scale");
        Mixer mixer;
        // Three times 0.3 peaks at about 0.9, where the mix must equal the plain sum.
        for (int i = 0; i < 3; ++i) mixer.start(tone, 0, 0, 0.3, 0);
        const auto out = renderFrames(mixer, 20000);
        for (int f = RAMP; f < 20000; ++f) ASSERT_EQ(out[2 * f], plainSum(samples[2 * f], 3, 0.3f)) << "frame " << f;
    }
    {
        SCOPED_TRACE("eight voices at full volume");
        Mixer mixer;
        for (int i = 0; i < 8; ++i) mixer.start(tone, 0, 0, 1, 0);
        const auto out = renderFrames(mixer, 20000);
        float loudest = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_LT(std::fabs(out[i]), 1.0f) << "sample " << i;
            loudest = std::max(loudest, std::fabs(out[i]));
            // Each side repeats the same value three times only on a flat top.
            const bool flatTop = i >= 4 && std::fabs(out[i]) > 0.9f && out[i] == out[i - 2] && out[i] == out[i - 4];
            ASSERT_FALSE(flatTop) << "sample " << i;
        }
        // Without this lower bound, a mix that was turned far down would pass the checks above.
        EXPECT_GT(loudest, 0.9f);
    }
}

// A render driven by the program's clock waits for the frames it mixes, while the writer
// stops a ring ahead of where the render stands: one render longer than the ring waits
// for no frame the writer cannot reach yet, and mixes every frame as it was written.
TEST(MixerTest, AWaitingRenderLongerThanTheRingMixesEveryFrameOfTheStream) {
    constexpr int frames = static_cast<int>(PcmStream::CAPACITY_FRAMES) + 5000;
    // Longer than the render, so that the render waits for frames and never for the end.
    const auto pcm = countingStereo(frames + 3000);
    const auto samples = pcm->samples();
    auto stream = std::make_shared<PcmStream>(2);
    // Set before either side starts, so that the render waits for missing frames from its first
    // one on.
    stream->setReaderWaits(true);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        constexpr std::size_t chunk = 2 * 1000;
        for (std::size_t at = 0; at < samples.size(); at += chunk) {
            // A refused write leaves without calling end, so the failure path below has to end the
            // stream itself.
            if (!stream->write(samples.subspan(at, std::min(chunk, samples.size() - at)), stop)) return;
        }
        stream->end();
    });
    Mixer mixer;
    const Mixer::VoiceId voice = mixer.startStream(stream, 0, 1, 0);
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    // The render gets a thread of its own so that this one can give up waiting if it hangs.
    auto rendered = std::async(std::launch::async, [&] { mixer.render(out.data(), frames); });
    // A bound on a hang only: the render takes a fraction of a second.
    const bool done = rendered.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(done) << "the render waits for frames the writer cannot write";
    if (!done) {
        // Lets both sides go, so that the failure does not hang the program.
        stop = true;
        // The order matters: the stop flag lets the writer leave, the join makes sure it writes no
        // more, and ending the stream then releases the render.
        writer.join();
        stream->end();
    }
    rendered.wait();
    // After a failure the writer has been joined already, and joining it twice would throw.
    if (writer.joinable()) writer.join();
    if (!done) return;

    // Checked only now because a failed ASSERT returns from the test, and destroying a thread that
    // was not joined ends the program.
    ASSERT_TRUE(voice);
    EXPECT_EQ(mixer.positionFrames(voice), frames);
    for (std::size_t f = RAMP; f < static_cast<std::size_t>(frames); ++f) {
        ASSERT_EQ(out[2 * f], full(samples[2 * f])) << "frame " << f;
        ASSERT_EQ(out[2 * f + 1], full(samples[2 * f + 1])) << "frame " << f;
    }
}

TEST(MixerTest, ResetSilencesAndFreesEveryVoiceAtOnce) {
    Mixer mixer;
    const auto pcm = constantStereo(50000, 16384);
    std::vector<Mixer::VoiceId> voices;
    // Five repeats of 50000 frames outlast the renders here, so no voice can end by itself and
    // only the reset can free them.
    for (int i = 0; i < Mixer::CHANNELS; ++i) voices.push_back(mixer.start(pcm, 0, 5, 1, 0));
    renderFrames(mixer, 500);
    mixer.reset();
    EXPECT_EQ(mixer.busyVoices(), 0);
    EXPECT_EQ(mixer.positionFrames(voices[0]), -1);
    const auto out = renderFrames(mixer, 500);
    for (float sample : out) ASSERT_EQ(sample, 0.0f);
    std::vector<Mixer::VoiceId> finished;
    mixer.collect(finished);
    EXPECT_TRUE(finished.empty());
    const Mixer::VoiceId fresh = mixer.start(pcm, 0, 0, 1, 0);
    ASSERT_TRUE(fresh);
    // The lookup relies on the voices having taken the slots in the order they were started. A
    // reset must not let an old id name the new voice in the same slot.
    EXPECT_NE(fresh, voices[static_cast<std::size_t>(fresh.slot)]);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
