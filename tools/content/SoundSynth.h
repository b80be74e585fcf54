#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/content/AudioClip.h"

namespace tools::content {

// One channel of synthesised audio and the few instruments the demo's sounds are made
// of. Everything random comes from the seed, so a sound is the same on every build.
// A looped buffer is circular: whatever sounds past its end carries on at its start, and
// its filters run as if the buffer repeated forever, so its last sample leads into its
// first without a click.
class SoundSynth {
public:
    enum class Wave { Sine, Triangle, Saw, Square };

    // A note: frequency glides exponentially from `frequency` to `endFrequency`; the
    // level rises over `attack` seconds, then falls by e every `decay` seconds (0: held),
    // and is brought to rest over the last 5 ms of `length`.
    struct Note {
        double start = 0;
        double length = 0.1;
        double frequency = 440;
        double endFrequency = 0;  // 0: no glide
        double level = 0.5;
        double attack = 0.002;
        double decay = 0;
        Wave wave = Wave::Sine;
        double vibratoHz = 0;
        double vibratoDepth = 0;  // as a fraction of the frequency
    };

    // A voiced sound: harmonics of a gliding pitch shaped by two formants (the vowel),
    // which glide from the first pair to the second.
    struct Vowel {
        double start = 0;
        double length = 0.2;
        double pitch = 180;
        double endPitch = 180;
        double formant1 = 500, formant2 = 1500;
        double endFormant1 = 500, endFormant2 = 1500;
        double level = 0.5;
    };

    SoundSynth(double seconds, std::uint64_t seed, bool looped = false);

    int frames() const { return static_cast<int>(buffer_.size()); }
    bool looped() const { return looped_; }
    const std::vector<float>& samples() const { return buffer_; }

    // Uniform in [0, 1).
    double random();
    // Uniform in [-1, 1).
    double noise() { return 2 * random() - 1; }

    void note(const Note& note);
    // Inharmonic partials (ratios to `frequency`, each with its level) that ring and die
    // away, as struck metal or glass does.
    void strike(double start, double frequency, const std::vector<double>& ratios, const std::vector<double>& levels,
                double level, double decay);
    void vowel(const Vowel& vowel);
    // White noise through a band-pass filter around `centre` (0: unfiltered), with an
    // attack and a decay like a note's.
    void noiseBurst(double start, double length, double level, double centre, double q, double attack, double decay);
    // `signal(t)` added to every sample; a looped buffer's signal must itself repeat.
    void addSignal(const std::function<double(double)>& signal);
    // Noise across the whole buffer whose level at each time is `envelope(t)`.
    void noiseBed(double level, const std::function<double(double)>& envelope);

    // Whole-buffer shaping.
    void lowPass(double cutoff);
    void highPass(double cutoff);
    void bandPass(double centre, double q);
    // Each sample times `gain(t)`.
    void shape(const std::function<double(double)>& gain);
    // An echo `delay` seconds later at `feedback` level, repeated while it is heard.
    void echo(double delay, double feedback);
    void mixIn(const SoundSynth& other, double level);
    // Scaled so that the loudest sample is `peak`.
    void normalise(double peak);

    AudioClip mono() const;
    // Two channels from two buffers of the same length.
    static AudioClip stereo(const SoundSynth& left, const SoundSynth& right);

private:
    int frameAt(double seconds) const;
    void add(long frame, double value);
    // Runs a filter along the buffer; a looped buffer is run round twice and the first
    // round's output dropped, so the filter starts in the state the end leaves it in.
    void filter(const std::function<double(double)>& step);

    std::vector<float> buffer_;
    bool looped_;
    std::uint64_t state_;
};

}  // namespace tools::content
