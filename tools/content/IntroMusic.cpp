/*
 * Composes the intro's stereo music by filling separate tracks for the chord, the drone, the bells
 * and the sea, and mixing them into two sides. Chord and drone are the same on both sides, the
 * bells lean to one side in turn, and the sea has a track for each ear. The mix is measured before
 * the final gain and fades are applied, so a change to a level above shifts the balance of the
 * voices more than the overall loudness.
 */
#include "tools/content/IntroMusic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/content/SoundSynth.h"

namespace tools::content {
namespace {

constexpr double TWO_PI = 6.283185307179586;
// A bell note every quarter of a second: twelve over the three seconds.
constexpr double STEP = 0.25;
// Up the pentatonic scale while the sun rises, down again as it sets.
constexpr std::array<int, 12> ARC = {72, 76, 79, 81, 84, 88, 91, 88, 84, 81, 79, 76};
// C major with an added ninth, over the C two octaves down.
constexpr std::array<int, 4> CHORD = {60, 64, 67, 74};
constexpr int DRONE = 36;
constexpr double FADE_IN = 0.01;
constexpr double FADE_OUT = 0.6;

// Note 69 is 440 Hz and twelve notes double it, so note 72 gives about 523 Hz.
double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace

AudioClip IntroMusic::compose(std::uint64_t seed) {
    SoundSynth pad(SECONDS, seed);
    SoundSynth drone(SECONDS, seed + 1);
    // The two sides of the bells and of the sea get different seeds as well as their own tracks.
    SoundSynth bellsLeft(SECONDS, seed + 2);
    SoundSynth bellsRight(SECONDS, seed + 3);
    SoundSynth seaLeft(SECONDS, seed + 4);
    SoundSynth seaRight(SECONDS, seed + 5);

    for (std::size_t voice = 0; voice < CHORD.size(); ++voice) {
        // Each voice is tuned 0.15 percent further up than the one before, so the chord beats
        // slowly instead of standing still. The top note, 587.3 Hz, sounds at about 590 Hz.
        pad.note({.start = 0,
                  .length = SECONDS,
                  .frequency = midiToHz(CHORD[voice]) * (1 + 0.0015 * static_cast<double>(voice)),
                  .level = 0.1,
                  .attack = 0.9,
                  .wave = SoundSynth::Wave::Saw});
    }
    pad.lowPass(1800);
    drone.note({.start = 0,
                .length = SECONDS,
                .frequency = midiToHz(DRONE),
                .level = 0.4,
                .attack = 0.3,
                .wave = SoundSynth::Wave::Triangle});
    // The bells answer from side to side.
    for (std::size_t i = 0; i < ARC.size(); ++i) {
        SoundSynth& side = i % 2 == 0 ? bellsLeft : bellsRight;
        // A note lasts longer than a step, so neighbours overlap; the last one starts at 2.75
        // seconds, already inside the fade.
        side.note({.start = static_cast<double>(i) * STEP,
                   .length = 0.7,
                   .frequency = midiToHz(ARC[i]),
                   .level = 0.25,
                   .attack = 0.004,
                   .decay = 0.3,
                   .wave = SoundSynth::Wave::Triangle});
    }
    // Runs from 0.35 at each full second to 1 at the half second, and never falls silent.
    const auto swell = [](double t) { return 0.35 + 0.65 * (0.5 - 0.5 * std::cos(TWO_PI * t)); };
    for (SoundSynth* sea : {&seaLeft, &seaRight}) {
        sea->noiseBed(0.3, swell);
        sea->lowPass(700);
    }

    SoundSynth left(SECONDS, seed);
    SoundSynth right(SECONDS, seed);
    for (SoundSynth* side : {&left, &right}) {
        side->mixIn(drone, 0.9);
        side->mixIn(pad, 0.8);
    }
    // Each bell is also heard faintly on the far side, so no note comes from one ear alone.
    left.mixIn(bellsLeft, 0.9);
    left.mixIn(bellsRight, 0.35);
    right.mixIn(bellsRight, 0.9);
    right.mixIn(bellsLeft, 0.35);
    left.mixIn(seaLeft, 1);
    right.mixIn(seaRight, 1);

    // One gain for both sides keeps the balance; the ends are brought to rest.
    double sum = 0;
    for (const SoundSynth* side : {&left, &right}) {
        for (const float sample : side->samples()) sum += static_cast<double>(sample) * sample;
    }
    const auto count = static_cast<double>(left.samples().size() + right.samples().size());
    const double loudness = count > 0 ? std::sqrt(sum / count) : 0;
    // A silent mix gets gain 0 instead of a division by zero. A mix measured at 0.22 is halved.
    const double gain = loudness > 0 ? LOUDNESS / loudness : 0;
    const auto shape = [gain](double t) {
        const double in = std::min(1.0, t / FADE_IN);
        // At 2.7 seconds this gives 0.5, and 0 at the very end.
        const double out = std::clamp((SECONDS - t) / FADE_OUT, 0.0, 1.0);
        return gain * in * out;
    };
    left.shape(shape);
    right.shape(shape);
    return SoundSynth::stereo(left, right);
}

}  // namespace tools::content
