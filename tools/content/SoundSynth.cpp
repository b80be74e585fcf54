/*
 * Synthesises sounds into one float buffer and hands them out as audio clips. Notes, strikes,
 * vowels and noise bursts are placed by start time and summed through add(), which wraps frames
 * round a looped buffer and drops those outside a plain one. Filters, gain shapes, echo and
 * normalising then rework whatever the buffer holds at that moment, so the order of calls decides
 * the result. Samples may pass full scale while building; they are clamped only when mono() or
 * stereo() makes a clip.
 */
#include "tools/content/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace tools::content {

namespace {

// Held as a double so that dividing an integer frame index by it gives fractional seconds.
constexpr double kRate = AudioClip::SAMPLE_RATE;
constexpr double kTwoPi = 2 * M_PI;
// Harmonics stop well below half the sample rate, so nothing folds back.
constexpr double kHighestHarmonic = 15000;
constexpr double kRest = 0.005;

// One waveform's value at a phase in cycles, built from its harmonics below the limit.
double waveAt(SoundSynth::Wave wave, double phase, double frequency) {
    if (wave == SoundSynth::Wave::Sine) return std::sin(kTwoPi * phase);
    // At 1000 Hz this gives 15 harmonics; at 440 Hz the 34 that would fit are cut to 32. The inner
    // floor of 1 Hz avoids dividing by zero, and the outer one keeps the fundamental.
    const int harmonics = std::max(1, std::min(32, static_cast<int>(kHighestHarmonic / std::max(frequency, 1.0))));
    double sum = 0;
    for (int k = 1; k <= harmonics; ++k) {
        const double s = std::sin(kTwoPi * phase * k);
        switch (wave) {
            case SoundSynth::Wave::Saw: sum += s / k; break;
            case SoundSynth::Wave::Square: sum += (k % 2 == 1) ? s / k : 0; break;
            case SoundSynth::Wave::Triangle:
                sum += (k % 2 == 1) ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) * std::cos(kTwoPi * phase * k) / (k * k) : 0;
                break;
            case SoundSynth::Wave::Sine: break;
        }
    }
    // The saw's full series peaks at pi/2 and the square's at pi/4, so their factors bring both to
    // about 1, with some overshoot because the series is cut short.
    switch (wave) {
        case SoundSynth::Wave::Saw: return sum * 2 / M_PI;
        case SoundSynth::Wave::Square: return sum * 4 / M_PI;
        case SoundSynth::Wave::Triangle: return sum * 8 / (M_PI * M_PI);
        case SoundSynth::Wave::Sine: break;
    }
    return sum;
}

// Attack, exponential decay, and a short rest at the end so a note never stops on a step.
double envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t >= length) return 0;
    double level = attack > 0 && t < attack ? t / attack : 1.0;
    // The decay is a time constant counted from the end of the attack: the level falls to about
    // 37% after each such span. Zero means the note holds its level.
    if (decay > 0) level *= std::exp(-std::max(0.0, t - attack) / decay);
    if (length - t < kRest) level *= (length - t) / kRest;
    return level;
}

// A resonant two-pole filter (the usual biquad forms), stepped one sample at a time.
struct Biquad {
    // With these defaults a filter passes its input unchanged. The last two inputs and outputs are
    // its memory, so each separate signal needs its own instance.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad bandPass(double centre, double q) {
        const double w = kTwoPi * centre / kRate;
        const double alpha = std::sin(w) / (2 * q);
        // Every coefficient is divided by a0 here, so step() needs no division. The gain is 1 at
        // the centre, and a larger q narrows the band.
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = alpha / a0;
        f.b2 = -alpha / a0;
        f.a1 = -2 * std::cos(w) / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

// The added constant gives seed 0 a non-zero state; from zero, the shifts and xors in random()
// would yield zero for ever.
SoundSynth::SoundSynth(double seconds, std::uint64_t seed, bool looped)
    : buffer_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0F),
      looped_(looped),
      state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}

double SoundSynth::random() {
    // xorshift64*: the same sequence on every platform, unlike the library's distributions.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // Keeping the top 53 bits and dividing by 2^53 fills a double's precision exactly and gives a
    // value from 0 up to but not including 1.
    return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
}

int SoundSynth::frameAt(double seconds) const { return static_cast<int>(std::lround(seconds * kRate)); }

void SoundSynth::add(long frame, double value) {
    const long size = static_cast<long>(buffer_.size());
    if (size == 0) return;
    if (looped_) {
        // The remainder keeps the sign of a negative frame, hence the correction: in a loop of
        // 1000 frames, 1005 lands on 5 and -3 on 997.
        frame %= size;
        if (frame < 0) frame += size;
    } else if (frame < 0 || frame >= size) {
        return;
    }
    buffer_[static_cast<std::size_t>(frame)] += static_cast<float>(value);
}

void SoundSynth::note(const Note& n) {
    const int first = frameAt(n.start);
    const int count = frameAt(n.length);
    const double endFrequency = n.endFrequency > 0 ? n.endFrequency : n.frequency;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / kRate;
        // The glide moves by equal ratios in equal times: from 200 to 800 Hz it passes 400 Hz
        // halfway, not 500.
        double frequency = n.frequency * std::pow(endFrequency / n.frequency, t / n.length);
        if (n.vibratoHz > 0) frequency *= 1 + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t);
        add(first + i, n.level * envelope(t, n.length, n.attack, n.decay) * waveAt(n.wave, phase, frequency));
        // Phase is accumulated rather than computed as frequency times t, which would jump as the
        // frequency changes. Dropping whole cycles is harmless because the harmonics are integer
        // multiples.
        phase += frequency / kRate;
        phase -= std::floor(phase);
    }
}

void SoundSynth::strike(double start, double frequency, const std::vector<double>& ratios,
                        const std::vector<double>& levels, double level, double decay) {
    // After seven time constants a partial of ratio 1 is down to about a thousandth of its level,
    // so little is cut off.
    const double length = decay * 7;
    const int first = frameAt(start);
    const int count = frameAt(length);
    for (std::size_t p = 0; p < ratios.size() && p < levels.size(); ++p) {
        const double f = frequency * ratios[p];
        if (f >= kHighestHarmonic) continue;
        // Higher partials die sooner, as they do in a struck bar.
        const double partialDecay = decay / std::sqrt(ratios[p]);
        for (int i = 0; i < count; ++i) {
            const double t = i / kRate;
            add(first + i, level * levels[p] * envelope(t, length, 0.001, partialDecay) * std::sin(kTwoPi * f * t));
        }
    }
}

void SoundSynth::vowel(const Vowel& v) {
    const int first = frameAt(v.start);
    const int count = frameAt(v.length);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / kRate;
        const double along = t / v.length;
        const double pitch = v.pitch * std::pow(v.endPitch / v.pitch, along);
        const double f1 = v.formant1 + (v.endFormant1 - v.formant1) * along;
        const double f2 = v.formant2 + (v.endFormant2 - v.formant2) * along;
        double sum = 0;
        // Harmonics stop at 5000 Hz or at 40, whichever comes first: a pitch of 250 Hz gets 20,
        // one of 100 Hz gets 40.
        const int harmonics = std::min(40, static_cast<int>(5000 / pitch));
        for (int k = 1; k <= harmonics; ++k) {
            const double fk = k * pitch;
            const double d1 = (fk - f1) / 90;
            const double d2 = (fk - f2) / 120;
            // Two resonance peaks shape the harmonics. The first falls to half at 90 Hz from its
            // formant, the second, 0.6 high, at 120 Hz from its own; the constant keeps distant
            // harmonics faintly present.
            const double weight = 1 / (1 + d1 * d1) + 0.6 / (1 + d2 * d2) + 0.02;
            sum += weight * std::sin(kTwoPi * phase * k);
        }
        add(first + i, v.level * 0.5 * envelope(t, v.length, 0.03, 0) * sum);
        phase += pitch / kRate;
        phase -= std::floor(phase);
    }
}

void SoundSynth::noiseBurst(double start, double length, double level, double centre, double q, double attack,
                            double decay) {
    const int first = frameAt(start);
    const int count = frameAt(length);
    // A centre of zero or less means plain white noise; the 1000 then only builds a valid filter
    // that is not stepped.
    Biquad band = Biquad::bandPass(centre > 0 ? centre : 1000, q);
    // A band-pass loses most of white noise's power; this brings it back near unity.
    const double makeUp = centre > 0 ? std::sqrt(q * 8) : 1;
    for (int i = 0; i < count; ++i) {
        const double t = i / kRate;
        const double white = noise();
        const double x = centre > 0 ? band.step(white) * makeUp : white;
        add(first + i, level * envelope(t, length, attack, decay) * x);
    }
}

void SoundSynth::addSignal(const std::function<double(double)>& signal) {
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        buffer_[i] += static_cast<float>(signal(static_cast<double>(i) / kRate));
    }
}

void SoundSynth::noiseBed(double level, const std::function<double(double)>& envelopeAt) {
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        buffer_[i] += static_cast<float>(level * envelopeAt(static_cast<double>(i) / kRate) * noise());
    }
}

void SoundSynth::filter(const std::function<double(double)>& step) {
    // A first pass over the loop, its output discarded, leaves the step's memory as if the loop
    // had already been playing, so the end joins the start without a jump. This works only if the
    // step keeps its state between passes.
    if (looped_) {
        for (const float sample : buffer_) step(sample);
    }
    for (float& sample : buffer_) sample = static_cast<float>(step(sample));
}

void SoundSynth::lowPass(double cutoff) {
    // The output moves this fraction of the way towards the input at each sample; a higher cutoff
    // brings it closer to 1.
    const double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    double y = 0;
    filter([a, &y](double x) { return y += a * (x - y); });
}

void SoundSynth::highPass(double cutoff) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    double low = 0;
    // Tracks the low part as lowPass() does and subtracts it, leaving what changes faster.
    filter([a, &low](double x) {
        low += a * (x - low);
        return x - low;
    });
}

void SoundSynth::bandPass(double centre, double q) {
    Biquad band = Biquad::bandPass(centre, q);
    // Captured by reference so the filter's memory lasts across both passes of a looped buffer.
    filter([&band](double x) { return band.step(x); });
}

void SoundSynth::shape(const std::function<double(double)>& gain) {
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        buffer_[i] = static_cast<float>(buffer_[i] * gain(static_cast<double>(i) / kRate));
    }
}

void SoundSynth::echo(double delay, double feedback) {
    const std::size_t offset = static_cast<std::size_t>(frameAt(delay));
    if (offset == 0 || offset >= buffer_.size() || feedback <= 0) return;
    // Each echo feeds the next; a looped buffer's echoes wrap round, and after enough
    // rounds the repeats are below hearing, so the chain stops there.
    const std::vector<float> dry = buffer_;
    // Repeats gather apart from the buffer and are all taken from the dry copy, each at its own
    // gain. With a feedback of 0.5 nine are added, the tenth falling below 0.001. In a loop, the
    // chain ends only if feedback is below 1.
    std::vector<float> wet(buffer_.size(), 0.0F);
    double gain = feedback;
    for (std::size_t shift = offset; gain > 0.001; shift += offset, gain *= feedback) {
        if (!looped_ && shift >= buffer_.size()) break;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const std::size_t target = i + shift;
            if (looped_) {
                wet[target % wet.size()] += static_cast<float>(gain * dry[i]);
            } else if (target < wet.size()) {
                wet[target] += static_cast<float>(gain * dry[i]);
            }
        }
    }
    for (std::size_t i = 0; i < buffer_.size(); ++i) buffer_[i] += wet[i];
}

void SoundSynth::mixIn(const SoundSynth& other, double level) {
    // Both buffers are aligned at their first frame; whatever the longer one has beyond the
    // shorter is ignored, even when looped.
    const std::size_t count = std::min(buffer_.size(), other.buffer_.size());
    for (std::size_t i = 0; i < count; ++i) buffer_[i] += static_cast<float>(level * other.buffer_[i]);
}

void SoundSynth::normalise(double peak) {
    float loudest = 0;
    for (const float sample : buffer_) loudest = std::max(loudest, std::fabs(sample));
    // A silent or empty buffer is left alone, which also avoids dividing by zero. Quiet sounds are
    // raised to the peak just as loud ones are lowered.
    if (loudest <= 0) return;
    const double scale = peak / loudest;
    for (float& sample : buffer_) sample = static_cast<float>(sample * scale);
}

AudioClip SoundSynth::mono() const {
    AudioClip clip;
    clip.channels = 1;
    clip.samples = buffer_;
    // Clamps the clip's copy only, so the buffer keeps its full values and can be worked on
    // further.
    for (float& sample : clip.samples) sample = std::clamp(sample, -1.0F, 1.0F);
    return clip;
}

AudioClip SoundSynth::stereo(const SoundSynth& left, const SoundSynth& right) {
    AudioClip clip;
    clip.channels = 2;
    // Samples are interleaved left then right, and the clip ends with the shorter side.
    const std::size_t count = std::min(left.buffer_.size(), right.buffer_.size());
    clip.samples.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        clip.samples.push_back(std::clamp(left.buffer_[i], -1.0F, 1.0F));
        clip.samples.push_back(std::clamp(right.buffer_[i], -1.0F, 1.0F));
    }
    return clip;
}

}  // namespace tools::content
