#include "tools/content/MenuMusic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/content/SoundSynth.h"

namespace tools::content {

namespace {

constexpr double kBeat = 0.5;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = static_cast<int>(MenuMusic::SECONDS / kBar);

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// C, A minor, F, G: root (in the bass octave) and the chord's three notes.
struct Chord {
    int root;
    std::array<int, 3> notes;
};
constexpr std::array<Chord, 4> kRound = {
    {{36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}}};
// The melody keeps to the pentatonic scale over two octaves, so any choice fits the chords.
constexpr std::array<int, 10> kScale = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};

}  // namespace

AudioClip MenuMusic::compose(std::uint64_t seed) {
    SoundSynth bass(SECONDS, seed, true);
    SoundSynth pad(SECONDS, seed + 1, true);
    SoundSynth melody(SECONDS, seed + 2, true);
    SoundSynth drums(SECONDS, seed + 3, true);

    int scaleIndex = 3;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kRound[static_cast<std::size_t>(bar % 4)];
        const double barStart = bar * kBar;
        for (int beat = 0; beat < 4; beat += 2) {
            bass.note({.start = barStart + beat * kBeat,
                       .length = kBeat * 1.8,
                       .frequency = midiToHz(chord.root),
                       .level = 0.5,
                       .attack = 0.01,
                       .decay = 0.5,
                       .wave = SoundSynth::Wave::Triangle});
        }
        for (int voice = 0; voice < 3; ++voice) {
            // The pad's tail rings over the bar line into the next chord, and from the
            // last bar round into the first.
            pad.note({.start = barStart,
                      .length = kBar * 1.1,
                      .frequency = midiToHz(chord.notes[voice]) * (1 + 0.001 * voice),
                      .level = 0.12,
                      .attack = 0.35,
                      .decay = 2.5,
                      .wave = SoundSynth::Wave::Saw});
        }
        // The last bar of each round of four rests the melody, so the round is heard.
        const bool resting = bar % 4 == 3;
        for (int eighth = 0; eighth < 8 && !resting; ++eighth) {
            if (melody.random() < 0.3) continue;
            const double step = melody.random();
            scaleIndex += step < 0.35 ? -1 : step < 0.7 ? 1 : step < 0.85 ? -2 : 2;
            scaleIndex = std::max(0, std::min(static_cast<int>(kScale.size()) - 1, scaleIndex));
            const bool held = melody.random() < 0.25;
            melody.note({.start = barStart + eighth * kBeat / 2,
                         .length = held ? kBeat : kBeat / 2,
                         .frequency = midiToHz(kScale[static_cast<std::size_t>(scaleIndex)]),
                         .level = 0.22,
                         .attack = 0.005,
                         .decay = held ? 0.4 : 0.18,
                         .wave = SoundSynth::Wave::Triangle,
                         .vibratoHz = 5,
                         .vibratoDepth = held ? 0.004 : 0});
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double at = barStart + beat * kBeat;
            if (beat % 2 == 0) {
                drums.note({.start = at,
                            .length = 0.25,
                            .frequency = 120,
                            .endFrequency = 45,
                            .level = 0.55,
                            .attack = 0.001,
                            .decay = 0.08});
            } else {
                drums.noiseBurst(at, 0.12, 0.14, 1800, 0.8, 0.001, 0.04);
            }
            drums.noiseBurst(at + kBeat / 2, 0.05, 0.08, 8000, 1.2, 0.0005, 0.012);
        }
    }
    melody.lowPass(5000);

    // The melody's echo answers from the other side.
    SoundSynth echo = melody;
    echo.echo(0.75, 0.35);
    echo.mixIn(melody, -1);

    SoundSynth left(SECONDS, seed, true);
    SoundSynth right(SECONDS, seed, true);
    left.mixIn(bass, 0.9);
    right.mixIn(bass, 0.9);
    left.mixIn(pad, 0.8);
    right.mixIn(pad, 0.6);
    left.mixIn(melody, 0.55);
    right.mixIn(melody, 0.85);
    left.mixIn(echo, 0.6);
    right.mixIn(echo, 0.2);
    left.mixIn(drums, 0.7);
    right.mixIn(drums, 0.7);
    // One gain for both sides keeps the balance.
    float loudest = 0;
    for (const SoundSynth* side : {&left, &right}) {
        for (const float sample : side->samples()) loudest = std::max(loudest, std::fabs(sample));
    }
    if (loudest > 0) {
        const double gain = 0.8 / loudest;
        left.shape([gain](double) { return gain; });
        right.shape([gain](double) { return gain; });
    }
    return SoundSynth::stereo(left, right);
}

}  // namespace tools::content
