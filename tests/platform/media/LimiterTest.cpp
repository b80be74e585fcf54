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
