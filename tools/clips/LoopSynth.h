#pragma once

#include <cstdint>
#include <vector>

namespace clips_tool {

// Builds one loop of audio that joins itself without a seam. Everything here treats the
// buffer as a circle: a tone has a whole number of cycles in it, a filter runs round it
// until its state at the start is the state it reaches at the end, and an event placed
// near the end wraps over to the start. Deterministic: the same seed gives the same
// samples.
class LoopSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;

    LoopSynth(double seconds, std::uint64_t seed);

    std::size_t size() const { return size_; }
    double seconds() const { return static_cast<double>(size_) / SAMPLE_RATE; }

    // The nearest frequency with a whole number of cycles in the loop.
    double loopHz(double hz) const;

    // White noise in -1..1.
    std::vector<double> noise();
    // A uniform number in 0..1 from the loop's own random sequence.
    double random();

    // A sine of `hz` (rounded to the loop) with amplitude and phase (in turns).
    std::vector<double> sine(double hz, double amplitude, double phase = 0) const;
    // A slow wobble between low and high, `cycles` times round the loop.
    std::vector<double> wobble(int cycles, double low, double high, double phase = 0) const;

    // Second-order filters (the usual cookbook forms), run round the circle.
    void lowPass(std::vector<double>& signal, double hz, double q = 0.707) const;
    void highPass(std::vector<double>& signal, double hz, double q = 0.707) const;
    void bandPass(std::vector<double>& signal, double hz, double q) const;

    // Adds `burst` into `signal` from `at`, wrapping round the end.
    static void addAt(std::vector<double>& signal, const std::vector<double>& burst, std::size_t at, double gain = 1);
    // A short decaying burst: filtered noise or a ping of a tone, `milliseconds` long.
    std::vector<double> noiseBurst(double milliseconds, double decayMilliseconds, double lowHz, double highHz);
    std::vector<double> ping(double hz, double milliseconds, double decayMilliseconds,
                             double attackMilliseconds = 1) const;

    static void mix(std::vector<double>& into, const std::vector<double>& add, double gain = 1);
    static void multiply(std::vector<double>& signal, const std::vector<double>& by);
    // Scales so that the loudest sample is `peak` and gives 16-bit samples.
    static std::vector<std::int16_t> toPcm(std::vector<double> signal, double peak);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    void runCircular(std::vector<double>& signal, const Biquad& filter) const;
    static Biquad lowPassCoefficients(double hz, double q);
    static Biquad highPassCoefficients(double hz, double q);
    static Biquad bandPassCoefficients(double hz, double q);

    std::size_t size_;
    std::uint64_t state_;
};

}  // namespace clips_tool
