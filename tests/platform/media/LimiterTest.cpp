#include "platform/media/Limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::Limiter;

constexpr float T = Limiter::THRESHOLD;
constexpr int RATE = 44100;

// Interleaved stereo: a sine on both sides, the right a quarter cycle behind.
std::vector<float> sine(int frames, double amplitude, double hz) {
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
        const double phase = 2 * std::numbers::pi * hz * f / RATE;
        out.push_back(static_cast<float>(amplitude * std::sin(phase)));
        out.push_back(static_cast<float>(amplitude * std::cos(phase)));
    }
    return out;
}

// Interleaved stereo: the same sine on both sides, so that a block's peak falls to nothing
// between the tone's peaks.
std::vector<float> inPhase(int frames, double amplitude, double hz) {
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
        const auto sample = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * f / RATE));
        out.push_back(sample);
        out.push_back(sample);
    }
    return out;
}

// What the limiter did to sample i: its output over its input.
float gainAt(const std::vector<float>& in, const std::vector<float>& out, std::size_t i) { return out[i] / in[i]; }

std::vector<float> joined(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Through the limiter in odd-sized pieces, as the clock's pieces and a device's buffers
// come, so that its blocks fall across them.
std::vector<float> limited(std::vector<float> samples, int piece = 333) {
    Limiter limiter;
    const int frames = static_cast<int>(samples.size() / 2);
    for (int done = 0; done < frames; done += piece) {
        limiter.process(samples.data() + 2 * done, std::min(piece, frames - done));
    }
    return samples;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b, std::size_t from = 0) {
    return a.size() == b.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                                              b.begin() + static_cast<std::ptrdiff_t>(from), [](float x, float y) {
                                                  return std::bit_cast<int>(x) == std::bit_cast<int>(y);
                                              });
}

TEST(LimiterTest, BelowTheThresholdEverySampleStaysAsItIsBitForBit) {
    struct Case {
        const char* name;
        std::vector<float> signal;
    };
    std::vector<float> lonePeak(2 * 1000, 0.0f);
    lonePeak[2 * 500] = T;
    lonePeak[2 * 501 + 1] = -T;
    const std::vector<Case> cases = {
        {"a quiet tone", sine(RATE / 2, 0.3, 440)},
        {"a tone whose peaks touch the threshold", sine(RATE / 2, T, 441)},
        {"single samples at the threshold among silence", lonePeak},
        {"odd sizes and a tail shorter than a block", sine(1237, 0.8, 3000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameBits(limited(c.signal), c.signal));
        EXPECT_TRUE(sameBits(limited(c.signal, 7), c.signal));
    }
}

// The gain drops at once and comes back over a fraction of a second: a pile-up that has
// passed leaves the mix as it was, bit for bit, and does not let go with a jump.
TEST(LimiterTest, AfterAPileUpTheGainComesBackGraduallyToExactlyOne) {
    const std::vector<float> quiet = sine(2 * RATE, 0.5, 440);
    const std::vector<float> signal = joined(sine(RATE / 10, 6.0, 440), quiet);
    const std::vector<float> out = limited(signal);
    const std::size_t quietStart = 2 * (RATE / 10);
    // Just after the pile-up the quiet tone is still turned down, well below its level.
    const auto justAfter = std::max_element(out.begin() + quietStart, out.begin() + quietStart + 2 * 441,
                                            [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LT(std::fabs(*justAfter), 0.25f);
    // A second later it is the tone itself again.
    EXPECT_TRUE(sameBits(out, signal, quietStart + 2 * RATE));
}

// A loud low tone with both sides in phase drops to nothing between its peaks. The gain
// must hold through those quiet blocks: were it to swing up between the peaks, the tone
// would pump and each peak would overshoot as the gain fell back.
TEST(LimiterTest, ASteadyLoudLowToneComesOutAsTheInputTimesOneConstantGain) {
    // 60 Hz repeats every 735 frames exactly, so every cycle's peak is the same.
    const std::vector<float> in = inPhase(RATE, 2.0, 60);
    const std::vector<float> out = limited(in);
    // After the attack (the first cycle) the gain is the one that takes the peak to the
    // threshold, and nothing else, at every sample that carries the tone.
    const float gain = T / 2.0f;
    for (std::size_t i = 2 * (RATE / 30); i < in.size(); ++i) {
        if (std::fabs(in[i]) < 0.05f) continue;
        ASSERT_NEAR(gainAt(in, out, i), gain, 1e-3f) << "sample " << i;
    }
}

// After a pile-up the gain holds for 20 ms, then comes back by 1/e (8.7 dB) every 100 ms
// until it is 1. A faster release pumps audibly on music; a slower one leaves the mix
// turned down long after the pile-up.
TEST(LimiterTest, TheGainHoldsThenComesBackByOneOverEEveryTenthOfASecond) {
    constexpr double LOUD = 4.0;
    constexpr double HOLD_SECONDS = 0.02;
    constexpr double RELEASE_SECONDS = 0.1;
    const std::size_t quietStart = 2 * (RATE / 10);
    const std::vector<float> in = joined(inPhase(RATE / 10, LOUD, 1000), inPhase(RATE, 0.5, 1000));
    const std::vector<float> out = limited(in);
    // The gain near a moment after the pile-up, from the loudest sample of a millisecond.
    const auto gainAfter = [&](double seconds) {
        const std::size_t from = quietStart + 2 * static_cast<std::size_t>(seconds * RATE);
        std::size_t loudest = from;
        for (std::size_t i = from; i < from + 2 * (RATE / 1000); ++i) {
            if (std::fabs(in[i]) > std::fabs(in[loudest])) loudest = i;
        }
        return gainAt(in, out, loudest);
    };
    const auto expected = [&](double seconds) {
        const double level = LOUD * std::exp(-std::max(0.0, seconds - HOLD_SECONDS) / RELEASE_SECONDS);
        return static_cast<float>(std::min(1.0, T / level));
    };
    for (const double seconds : {0.005, 0.015, 0.05, 0.07, 0.12}) {
        SCOPED_TRACE(seconds);
        EXPECT_NEAR(gainAfter(seconds), expected(seconds), 0.03f * expected(seconds));
    }
    // The level has fallen to the threshold after 20 ms + 100 ms x ln(4 / 0.95): the tone
    // comes out as it went in.
    EXPECT_TRUE(sameBits(out, in, quietStart + 2 * static_cast<std::size_t>(0.2 * RATE)));
}

struct PileUpCase {
    double amplitude;
    double hz;
};

std::ostream& operator<<(std::ostream& out, const PileUpCase& c) {
    return out << c.amplitude << " x full scale at " << c.hz << " Hz";
}

class LimiterPileUpTest : public ::testing::TestWithParam<PileUpCase> {};

// A hard clip leaves flat tops at full scale; the limiter keeps every sample below it,
// never repeats a sample above the threshold, and keeps the mix about as loud as the
// threshold rather than crushing it.
TEST_P(LimiterPileUpTest, StaysBelowFullScaleWithoutFlatTopsAndNearTheThreshold) {
    const PileUpCase c = GetParam();
    const std::vector<float> out = limited(sine(RATE, c.amplitude, c.hz));
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_LT(std::fabs(out[i]), 1.0f) << "sample " << i;
    for (std::size_t i = 4; i < out.size(); ++i) {
        ASSERT_FALSE(std::fabs(out[i]) > T && out[i] == out[i - 2] && out[i] == out[i - 4]) << "sample " << i;
    }
    // Past the first 50 ms, every 50 ms reaches near the threshold.
    for (std::size_t window = 2 * RATE / 20; window + 2 * RATE / 20 <= out.size(); window += 2 * RATE / 20) {
        float peak = 0;
        for (std::size_t i = window; i < window + 2 * RATE / 20; ++i) peak = std::max(peak, std::fabs(out[i]));
        ASSERT_GT(peak, 0.8f * T) << "window at sample " << window;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LimiterPileUpTest,
                         ::testing::Values(PileUpCase{1.05, 440}, PileUpCase{2, 60}, PileUpCase{8, 440},
                                           PileUpCase{8, 5000}, PileUpCase{32, 1000}));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
