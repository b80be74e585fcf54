/*
 * Generates, filters and shapes audio as vectors of doubles, then scales the finished mix to
 * 16-bit samples. Full-length signals come from the noise, sine and wobble builders and pass
 * through filters that treat them as a circle, while short bursts and pings are made straight and
 * laid in at a position, wrapping over the end. The random draws share one state, so the order of
 * calls decides which samples a seed gives. Conversion to PCM comes last, because it sets the
 * level from the loudest sample.
 */
#include "LoopSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace clips_tool {
namespace {

constexpr double TAU = 2 * std::numbers::pi;

}  // namespace

// The length is rounded to whole samples, and seconds() is worked out from that count, so later
// cycle counts fit the real buffer and not the requested time.
LoopSynth::LoopSynth(double seconds, std::uint64_t seed)
    : size_(static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE))), state_(seed ^ 0x9e3779b97f4a7c15ULL) {}

double LoopSynth::loopHz(double hz) const {
    // At least one cycle is kept, so a very low tone still closes on itself. In a 2-second loop
    // 440.3 Hz makes 880.6 cycles, rounded to 881, which gives 440.5 Hz.
    const double cycles = std::max(1.0, std::round(hz * seconds()));
    return cycles / seconds();
}

double LoopSynth::random() {
    // splitmix64: small, fast and the same on every machine.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits fill a double's precision exactly, so the result can be 0 but stays below 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
}

std::vector<double> LoopSynth::noise() {
    std::vector<double> out(size_);
    for (double& sample : out) sample = random() * 2 - 1;
    return out;
}

std::vector<double> LoopSynth::sine(double hz, double amplitude, double phase) const {
    // The product is whole except for floating-point error; rounding again removes that, so the
    // sample after the last would equal the first.
    const double cycles = std::round(loopHz(hz) * seconds());
    std::vector<double> out(size_);
    for (std::size_t i = 0; i < size_; ++i)
        out[i] = amplitude * std::sin(TAU * (cycles * static_cast<double>(i) / static_cast<double>(size_) + phase));
    return out;
}

std::vector<double> LoopSynth::wobble(int cycles, double low, double high, double phase) const {
    std::vector<double> out(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        const double turn = cycles * static_cast<double>(i) / static_cast<double>(size_) + phase;
        // The cosine form starts at `low` when the phase is 0 and reaches `high` half a turn
        // later. With low 0.2 and high 1, a quarter turn gives 0.6.
        out[i] = low + (high - low) * (0.5 - 0.5 * std::cos(TAU * turn));
    }
    return out;
}

LoopSynth::Biquad LoopSynth::lowPassCoefficients(double hz, double q) {
    const double w = TAU * hz / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    const double c = std::cos(w);
    // Everything is divided by a0 here, so the filter loops need no a0 term. The gain is 1 at 0
    // Hz.
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

LoopSynth::Biquad LoopSynth::highPassCoefficients(double hz, double q) {
    const double w = TAU * hz / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    const double c = std::cos(w);
    // The three b values add up to 0, so a constant offset is removed, while the gain at half the
    // sample rate is 1.
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

LoopSynth::Biquad LoopSynth::bandPassCoefficients(double hz, double q) {
    const double w = TAU * hz / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    // The gain is 1 at `hz` itself and 0 at both 0 Hz and half the sample rate; a larger q narrows
    // the band.
    return {alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
}

// The first rounds only settle the filter's state; the last one is kept, and its start
// carries on from where the round before ended, so the end flows into the start.
void LoopSynth::runCircular(std::vector<double>& signal, const Biquad& f) const {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // The output needs its own buffer: each round must read the unfiltered input, and writing in
    // place would filter the signal three times over.
    std::vector<double> out(signal.size());
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < signal.size(); ++i) {
            const double x = signal[i];
            const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[i] = y;
        }
    }
    signal = std::move(out);
}

void LoopSynth::lowPass(std::vector<double>& signal, double hz, double q) const {
    runCircular(signal, lowPassCoefficients(hz, q));
}
void LoopSynth::highPass(std::vector<double>& signal, double hz, double q) const {
    runCircular(signal, highPassCoefficients(hz, q));
}
void LoopSynth::bandPass(std::vector<double>& signal, double hz, double q) const {
    runCircular(signal, bandPassCoefficients(hz, q));
}

void LoopSynth::addAt(std::vector<double>& signal, const std::vector<double>& burst, std::size_t at, double gain) {
    // An empty signal would make the modulo below divide by zero. Otherwise a burst of 200 samples
    // at 44000 in a loop of 44100 puts 100 at the end and 100 at the start.
    if (signal.empty()) return;
    for (std::size_t i = 0; i < burst.size(); ++i) signal[(at + i) % signal.size()] += gain * burst[i];
}

std::vector<double> LoopSynth::noiseBurst(double milliseconds, double decayMilliseconds, double lowHz, double highHz) {
    const auto length = static_cast<std::size_t>(milliseconds * SAMPLE_RATE / 1000);
    std::vector<double> out(length);
    for (double& sample : out) sample = random() * 2 - 1;
    // A straight (not circular) filter: the burst starts and ends in silence anyway.
    for (const Biquad& f : {highPassCoefficients(lowHz, 0.707), lowPassCoefficients(highHz, 0.707)}) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& sample : out) {
            const double y = f.b0 * sample + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            // The raw input has to be remembered before `sample` is overwritten with the output,
            // since the filter works in place.
            x1 = sample;
            y2 = y1;
            y1 = y;
            sample = y;
        }
    }
    // Half a millisecond, about 22 samples, of fade at both ends keeps the cut edges from
    // clicking.
    const double attack = SAMPLE_RATE * 0.0005;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i);
        const double fadeIn = std::min(1.0, t / attack);
        const double fadeOut = std::min(1.0, static_cast<double>(length - i) / attack);
        // The level falls to 1/e, about 0.37, after `decayMilliseconds`, apart from the fades.
        out[i] *= fadeIn * fadeOut * std::exp(-t * 1000 / (decayMilliseconds * SAMPLE_RATE));
    }
    return out;
}

std::vector<double> LoopSynth::ping(double hz, double milliseconds, double decayMilliseconds,
                                    double attackMilliseconds) const {
    const auto length = static_cast<std::size_t>(milliseconds * SAMPLE_RATE / 1000);
    // At least one sample of attack, so an attack of 0 doesn't divide by zero below.
    const double attack = std::max(1.0, attackMilliseconds * SAMPLE_RATE / 1000);
    const double release = SAMPLE_RATE * 0.002;
    std::vector<double> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i);
        const double fadeIn = std::min(1.0, t / attack);
        const double fadeOut = std::min(1.0, static_cast<double>(length - i) / release);
        out[i] = std::sin(TAU * hz * t / SAMPLE_RATE) * fadeIn * fadeOut *
                 std::exp(-t * 1000 / (decayMilliseconds * SAMPLE_RATE));
    }
    return out;
}

void LoopSynth::mix(std::vector<double>& into, const std::vector<double>& add, double gain) {
    for (std::size_t i = 0; i < into.size() && i < add.size(); ++i) into[i] += gain * add[i];
}

void LoopSynth::multiply(std::vector<double>& signal, const std::vector<double>& by) {
    for (std::size_t i = 0; i < signal.size() && i < by.size(); ++i) signal[i] *= by[i];
}

std::vector<std::int16_t> LoopSynth::toPcm(std::vector<double> signal, double peak) {
    double loudest = 0;
    for (double sample : signal) loudest = std::max(loudest, std::abs(sample));
    // Silence keeps a scale of 0 instead of dividing by zero. With a loudest sample of 2 and a
    // peak of 0.5 the scale is 8191.75, so 2 becomes 16384.
    const double scale = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<std::int16_t> out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(signal[i] * scale, -32767.0, 32767.0)));
    return out;
}

}  // namespace clips_tool
