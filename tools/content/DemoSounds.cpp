/*
 * Synthesises the demo's sound effects, encodes them as MP3 and writes them with a manifest. A
 * table of recipes pairs each file name with its folder, loop flag, bit rate and a function that
 * makes the audio from a seed; the seed is hashed from the name. Most makers draw notes, strikes
 * and noise into a SoundSynth, filter or mix them where needed, and end in one shared step that
 * sets the peak. Writing makes all the sounds first, then encodes and stores them one by one, and
 * puts the manifest last.
 */
#include "tools/content/DemoSounds.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "tools/content/MenuMusic.h"
#include "tools/content/Mp3File.h"
#include "tools/content/OutputFile.h"
#include "tools/content/SoundSynth.h"

namespace tools::content {

namespace {

using Wave = SoundSynth::Wave;
constexpr double kTwoPi = 2 * M_PI;

// Each sound's seed comes from its name (FNV-1a), so adding a sound changes no other.
std::uint64_t seedOf(std::string_view name) {
    // XOR comes before the multiplication, as FNV-1a requires. The cast to unsigned char keeps the
    // hash the same where plain char is signed. Since the seed is the name's hash, renaming a
    // sound also changes its random parts.
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

// The last step of each maker in this file. Because the peak is set here, the levels given to
// notes and bursts matter as proportions to one another, not as final loudness.
AudioClip finished(SoundSynth& synth, double peak) {
    synth.normalise(peak);
    return synth.mono();
}

// A footstep on the quay's boards: a soft thump, the scuff of the sole and some grit.
AudioClip footstep(std::uint64_t seed, double pitch, double length = 0.16) {
    // The pitch scales the thump, scuff and grit together: 0.9 turns the 95 to 60 Hz thump into
    // 85.5 to 54 Hz. The length stretches only the clip and the scuff, whose decay is a sixth of
    // it; the thump stays at 0.12 s, so a shorter length would not hold it.
    SoundSynth s(length, seed);
    s.note({.start = 0,
            .length = 0.12,
            .frequency = 95 * pitch,
            .endFrequency = 60 * pitch,
            .level = 0.7,
            .attack = 0.001,
            .decay = 0.03});
    s.noiseBurst(0, length, 0.6, 900 * pitch, 0.9, 0.002, length / 6);
    s.noiseBurst(0.012, 0.08, 0.25, 2600 * pitch, 1.5, 0.001, 0.015);
    return finished(s, 0.7);
}

AudioClip stepEnd(std::uint64_t seed) {
    SoundSynth s(0.32, seed);
    s.note({.start = 0,
            .length = 0.14,
            .frequency = 90,
            .endFrequency = 55,
            .level = 0.7,
            .attack = 0.001,
            .decay = 0.035});
    s.noiseBurst(0, 0.2, 0.5, 800, 0.9, 0.002, 0.03);
    // The other foot comes down beside it, more lightly.
    s.note({.start = 0.11,
            .length = 0.12,
            .frequency = 100,
            .endFrequency = 65,
            .level = 0.4,
            .attack = 0.001,
            .decay = 0.03});
    // Starts with the second thump and, at 0.11 + 0.21 s, ends exactly with the 0.32 s clip.
    s.noiseBurst(0.11, 0.21, 0.3, 1100, 0.9, 0.004, 0.05);
    return finished(s, 0.7);
}

AudioClip click(std::uint64_t seed) {
    SoundSynth s(0.06, seed);
    s.note({.start = 0, .length = 0.06, .frequency = 2200, .level = 0.6, .attack = 0.0005, .decay = 0.008});
    s.noiseBurst(0, 0.03, 0.4, 5000, 1, 0.0002, 0.004);
    return finished(s, 0.6);
}

// Two short tones, the second answering the first.
AudioClip twoTones(std::uint64_t seed, double first, double second) {
    SoundSynth s(0.24, seed);
    s.note({.start = 0,
            .length = 0.1,
            .frequency = first,
            .level = 0.5,
            .attack = 0.003,
            .decay = 0.05,
            .wave = Wave::Triangle});
    // Starts 0.02 s before the first tone ends, so the two overlap with no gap, and ends with the
    // clip at 0.24 s. Which tone is higher gives the direction: the Play button rises from 659.3
    // to 987.8 Hz, the back button falls from 880 to 587.3.
    s.note({.start = 0.08,
            .length = 0.16,
            .frequency = second,
            .level = 0.5,
            .attack = 0.003,
            .decay = 0.08,
            .wave = Wave::Triangle});
    return finished(s, 0.6);
}

AudioClip doubleTick(std::uint64_t seed) {
    SoundSynth s(0.16, seed);
    s.note({.start = 0, .length = 0.05, .frequency = 1800, .level = 0.5, .attack = 0.0005, .decay = 0.01});
    // Comes 0.02 s after the first tick has ended, so the ear hears two ticks; the noise goes with
    // this one only.
    s.note({.start = 0.07, .length = 0.06, .frequency = 2400, .level = 0.5, .attack = 0.0005, .decay = 0.012});
    s.noiseBurst(0.07, 0.02, 0.2, 6000, 1, 0.0002, 0.003);
    return finished(s, 0.6);
}

AudioClip pick(std::uint64_t seed) {
    SoundSynth s(0.6, seed);
    s.strike(0, 1318.5, {1, 2.0, 3.01}, {1, 0.4, 0.2}, 0.5, 0.12);
    s.strike(0.07, 1975.5, {1, 2.0, 3.01}, {1, 0.35, 0.15}, 0.5, 0.15);
    return finished(s, 0.7);
}

AudioClip fillExtra(std::uint64_t seed) {
    SoundSynth s(1.0, seed);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0};
    // The notes start 0.06 s apart, the last at 0.24 s, and ring over one another. The bound 5 is
    // the length of the array above and has to change with it.
    for (int i = 0; i < 5; ++i) s.strike(0.06 * i, notes[i], {1, 2.0, 4.2}, {1, 0.3, 0.1}, 0.4, 0.2);
    s.noiseBurst(0.05, 0.6, 0.05, 7000, 2, 0.1, 0.15);
    return finished(s, 0.7);
}

AudioClip levelCompleted(std::uint64_t seed) {
    SoundSynth s(2.3, seed);
    // Each note lasts 0.16 s but the next starts after 0.15, so they join; the chord takes the
    // following step at 0.45 s and ends at 2.25, just inside the clip.
    const std::pair<double, double> rising[] = {{0, 261.6}, {0.15, 329.6}, {0.3, 392.0}};
    for (const auto& [at, frequency] : rising) {
        s.note({.start = at,
                .length = 0.16,
                .frequency = frequency,
                .level = 0.35,
                .attack = 0.01,
                .decay = 0.1,
                .wave = Wave::Saw});
    }
    // The last chord is held, then let go.
    for (const double frequency : {523.3, 392.0, 329.6, 130.8}) {
        s.note({.start = 0.45,
                .length = 1.8,
                .frequency = frequency,
                .level = 0.28,
                .attack = 0.02,
                .decay = 0.7,
                .wave = Wave::Saw,
                .vibratoHz = 5,
                .vibratoDepth = 0.003});
    }
    // Filtered before the strike is added, so the saw chord is softened while the bell on top
    // keeps its overtones, the highest of them at 6279 Hz, well above the cut.
    s.lowPass(3000);
    s.strike(0.45, 2093, {1, 2.0, 3.0}, {1, 0.3, 0.2}, 0.15, 0.3);
    return finished(s, 0.75);
}

AudioClip bubbleUse(std::uint64_t seed) {
    SoundSynth s(0.14, seed);
    s.note({.start = 0,
            .length = 0.14,
            .frequency = 300,
            .endFrequency = 900,
            .level = 0.6,
            .attack = 0.002,
            .decay = 0.04});
    s.noiseBurst(0, 0.02, 0.15, 3000, 1, 0.0002, 0.004);
    return finished(s, 0.6);
}

// The swell of the sea: a low wash whose level rises and falls `swells` times per loop,
// and the hiss of foam a little after each crest.
AudioClip sea(std::uint64_t seed, double seconds, int swells, double brightness) {
    // The number of swells is whole and must not be 0, so the loop holds complete periods and the
    // level at its end meets the level at its start. The waves, 6 s with 2 swells, have a period
    // of 3 s.
    const double period = seconds / swells;
    SoundSynth wash(seconds, seed, true);
    // The level runs from 0.25 at the start of a period to 1 at its middle; squaring keeps the
    // troughs long and the crests short. For the waves the crests fall at 1.5 and 4.5 s.
    wash.noiseBed(1,
                  [period](double t) { return 0.25 + 0.75 * std::pow(0.5 - 0.5 * std::cos(kTwoPi * t / period), 2); });
    wash.lowPass(350 * brightness);
    // The second pass makes the cut steeper than one filter would.
    wash.lowPass(350 * brightness);
    wash.normalise(1);
    // The next seed gives the foam noise of its own instead of a copy of the wash.
    SoundSynth foam(seconds, seed + 1, true);
    // The fourth power makes the foam's burst narrower than the swell, and the shift puts its peak
    // 0.4 s after the crest: at 1.9 and 4.9 s in the waves. It has the same period, so it closes
    // the loop as well.
    foam.noiseBed(1, [period](double t) { return std::pow(0.5 - 0.5 * std::cos(kTwoPi * (t - 0.4) / period), 4); });
    foam.highPass(1500);
    foam.lowPass(6000);
    // Both layers are brought to the same peak before mixing, so the share of foam below does not
    // depend on how much the filters took away.
    foam.normalise(1);
    wash.mixIn(foam, 0.3 * brightness);
    return finished(wash, 0.7);
}

// The boat's rigging: halyards clinking on the mast at each crest of the harbour's
// waves (same length and swells, so a synchronised start keeps them together) and the
// mooring ropes creaking as the boat rides up.
AudioClip rigging(std::uint64_t seed) {
    SoundSynth s(6, seed, true);
    // These are the crest times of the waves recipe, a quarter and three quarters through its 6 s.
    // Changing its length or swells means changing the clip length and these times too.
    for (const double crest : {1.5, 4.5}) {
        s.strike(crest - 0.05, 2100, {1, 1.62, 2.48}, {1, 0.5, 0.3}, 0.35, 0.08);
        s.strike(crest + 0.12, 2240, {1, 1.62, 2.48}, {1, 0.5, 0.3}, 0.2, 0.06);
        // The creak leads the crest: for the one at 1.5 s it lasts from 0.9 to 1.4, and the clinks
        // follow at 1.45 and 1.62.
        s.noiseBurst(crest - 0.6, 0.5, 0.25, 520, 6, 0.2, 0.15);
    }
    s.strike(3.1 + 0.2 * s.random(), 2380, {1, 1.62, 2.48}, {1, 0.5, 0.3}, 0.12, 0.05);
    return finished(s, 0.6);
}

// Mains hum with its harmonics, every one a whole number of cycles in the loop.
AudioClip lampHum(std::uint64_t seed) {
    constexpr double seconds = 2;
    SoundSynth s(seconds, seed, true);
    s.addSignal([](double t) {
        const double hum = 0.5 * std::sin(kTwoPi * 100 * t) + 0.25 * std::sin(kTwoPi * 200 * t) +
                           0.12 * std::sin(kTwoPi * 300 * t) + 0.04 * std::sin(kTwoPi * 1000 * t);
        // The slow waver makes one cycle per loop, between 0.7 and 1 times the hum, so it too ends
        // where it began. In 2 s the 100 Hz tone makes 200 cycles; a new length should keep that
        // number whole.
        return hum * (0.85 + 0.15 * std::sin(kTwoPi * t / seconds));
    });
    SoundSynth buzz(seconds, seed + 1, true);
    // The noise swells 100 times a second, in step with the hum's lowest tone.
    buzz.noiseBed(1, [](double t) { return 0.5 + 0.5 * std::sin(kTwoPi * 100 * t); });
    buzz.bandPass(3000, 2);
    buzz.normalise(1);
    s.mixIn(buzz, 0.04);
    return finished(s, 0.6);
}

// One vowel sound of a voice: times in seconds, pitches in hertz. The recipes fill it by position,
// so the order of the fields matters: {0.05, 0.16, 200, 215, ...} starts at 0.05 s, lasts 0.16 s
// and glides from 200 to 215 Hz.
struct Syllable {
    double start, length, pitch, endPitch, f1, f2, endF1, endF2;
};

AudioClip voice(std::uint64_t seed, double seconds, std::initializer_list<Syllable> syllables, double breath) {
    SoundSynth s(seconds, seed);
    if (breath > 0) s.noiseBurst(0, 0.07, breath, 1500, 0.7, 0.01, 0.03);
    for (const Syllable& y : syllables) {
        s.vowel({.start = y.start,
                 .length = y.length,
                 .pitch = y.pitch,
                 .endPitch = y.endPitch,
                 .formant1 = y.f1,
                 .formant2 = y.f2,
                 .endFormant1 = y.endF1,
                 .endFormant2 = y.endF2,
                 .level = 0.5});
    }
    return finished(s, 0.7);
}

AudioClip cheer(std::uint64_t seed) {
    SoundSynth s(1.4, seed);
    s.vowel({.start = 0,
             .length = 0.22,
             .pitch = 220,
             .endPitch = 260,
             .formant1 = 320,
             .formant2 = 800,
             .endFormant1 = 340,
             .endFormant2 = 900,
             .level = 0.5});
    s.vowel({.start = 0.2,
             .length = 0.6,
             .pitch = 280,
             .endPitch = 330,
             .formant1 = 500,
             .formant2 = 1500,
             .endFormant1 = 400,
             .endFormant2 = 2200,
             .level = 0.5});
    for (int clap = 0; clap < 6; ++clap) {
        // The claps come about every 0.15 s from 0.3 s on, under and after the second vowel; the
        // small random shift keeps them from sounding mechanical.
        s.noiseBurst(0.3 + 0.15 * clap + 0.01 * s.random(), 0.08, 0.5, 1200, 1, 0.001, 0.02);
    }
    return finished(s, 0.75);
}

// Feet on wooden treads: three knocks.
AudioClip climbSteps(std::uint64_t seed) {
    SoundSynth s(0.62, seed);
    for (int i = 0; i < 3; ++i) {
        const double at = 0.2 * i;
        // Each knock is a little higher than the one before, 420, 450 and 480 Hz, so the three do
        // not sound like one repeated.
        s.noiseBurst(at, 0.15, 0.5, 420 + 30 * i, 5, 0.001, 0.04);
        s.note({.start = at,
                .length = 0.1,
                .frequency = 140,
                .endFrequency = 110,
                .level = 0.5,
                .attack = 0.001,
                .decay = 0.03});
    }
    return finished(s, 0.65);
}

AudioClip gull(std::uint64_t seed, std::initializer_list<std::pair<double, double>> calls, double seconds) {
    SoundSynth s(seconds, seed);
    double at = 0;
    for (const auto& [high, low] : calls) {
        s.note({.start = at,
                .length = 0.2,
                .frequency = high,
                .endFrequency = low,
                .level = 0.4,
                .attack = 0.02,
                .decay = 0.12,
                .wave = Wave::Saw,
                .vibratoHz = 18,
                .vibratoDepth = 0.03});
        // The next call begins after this one's 0.2 s and a pause that varies a little. The clip
        // length is chosen by hand: with random() at 1, three calls start at 0, 0.3 and 0.6 s and
        // end at 0.8, within the 0.95 given.
        at += 0.2 + 0.06 + 0.04 * s.random();
    }
    s.lowPass(4000);
    return finished(s, 0.7);
}

// The flag's line running through its pulley: the sheave's clicks and its squeak.
AudioClip halyard(std::uint64_t seed) {
    SoundSynth s(1.2, seed);
    double at = 0;
    for (int i = 0; i < 14; ++i) {
        s.noiseBurst(at, 0.03, 0.45, 3000, 3, 0.0005, 0.006);
        // The gaps grow by 0.004 s a click, from 0.05 s at first to about 0.1 at the last, so the
        // line slows as it runs out. Without the random part the fourteenth click falls at 0.962
        // s, which leaves room for it in the 1.2 s clip.
        at += 0.05 + 0.004 * i + 0.01 * s.random();
    }
    s.note({.start = 0.02,
            .length = 1.0,
            .frequency = 1200,
            .endFrequency = 1500,
            .level = 0.12,
            .attack = 0.1,
            .decay = 0.6,
            .wave = Wave::Triangle,
            .vibratoHz = 7,
            .vibratoDepth = 0.01});
    return finished(s, 0.7);
}

AudioClip clank(std::uint64_t seed) {
    SoundSynth s(1.0, seed);
    // The overtones are not whole multiples of 320 Hz (the second is at 883), which makes this
    // ring like struck metal rather than a tuned note. A quieter, higher strike follows 0.12 s
    // later.
    s.strike(0, 320, {1, 2.76, 5.4, 8.93}, {1, 0.6, 0.4, 0.25}, 0.5, 0.25);
    s.noiseBurst(0, 0.05, 0.4, 2000, 0.7, 0.0005, 0.01);
    s.strike(0.12, 410, {1, 2.76, 5.4}, {1, 0.5, 0.3}, 0.2, 0.15);
    return finished(s, 0.8);
}

AudioClip gateOpen(std::uint64_t seed) {
    SoundSynth s(1.5, seed);
    // The rumble has a synth of its own so that its two low-pass filters do not dull the squeal
    // and the thud.
    SoundSynth rumble(1.5, seed + 1);
    // Half a sine: silent at 0, loudest at 0.6 s and silent again at 1.2. Past that the sine would
    // turn negative and bring the noise back, hence the 0.
    rumble.noiseBed(1, [](double t) { return t < 1.2 ? std::sin(M_PI * t / 1.2) : 0.0; });
    rumble.lowPass(200);
    rumble.lowPass(200);
    rumble.normalise(1);
    s.mixIn(rumble, 0.5);
    s.note({.start = 0.05,
            .length = 1.0,
            .frequency = 700,
            .endFrequency = 950,
            .level = 0.25,
            .attack = 0.1,
            .decay = 0.6,
            .wave = Wave::Triangle,
            .vibratoHz = 9,
            .vibratoDepth = 0.02});
    // The gate's thud at its stop, placed just before the rumble has died away.
    s.strike(1.15, 150, {1, 2.3, 3.9}, {1, 0.4, 0.2}, 0.5, 0.08);
    s.noiseBurst(1.15, 0.1, 0.3, 600, 1, 0.001, 0.02);
    return finished(s, 0.75);
}

// Wood rubbing on wood: a train of tiny clicks whose rate wanders.
AudioClip creak(std::uint64_t seed) {
    SoundSynth s(0.9, seed);
    double at = 0;
    while (at < 0.8) {
        s.noiseBurst(at, 0.02, 0.4 * std::sin(M_PI * at / 0.8) + 0.05, 650, 8, 0.0005, 0.004);
        // The rate swings between 5 and 65 clicks a second, so the step stays positive and the
        // loop ends. The 30 must stay below the 35: at 35 the divisor could reach 0, and beyond it
        // time would run backwards.
        at += 1 / (35 + 30 * std::sin(kTwoPi * at * 1.7));
    }
    return finished(s, 0.7);
}

AudioClip horn(std::uint64_t seed) {
    SoundSynth s(1.6, seed);
    for (const auto& [frequency, level] : {std::pair{110.0, 0.4}, std::pair{165.0, 0.25}, std::pair{220.0, 0.15}}) {
        s.note({.start = 0,
                .length = 1.6,
                .frequency = frequency,
                .level = level,
                .attack = 0.08,
                .decay = 0,
                .wave = Wave::Saw,
                .vibratoHz = 4,
                .vibratoDepth = 0.003});
    }
    s.lowPass(900);
    // The notes are given no decay, so this is what ends them: full until 1.25 s, half at 1.425
    // and nothing at 1.6, where the clip stops. The max keeps rounding from pushing the level
    // below 0.
    s.shape([](double t) { return t < 1.25 ? 1.0 : std::max(0.0, 1 - (t - 1.25) / 0.35); });
    return finished(s, 0.8);
}

AudioClip crabClicks(std::uint64_t seed, int clicks, double centre) {
    SoundSynth s(0.06, seed);
    // Clicks follow each other every 0.02 s, so the 0.06 s clip has room for three.
    for (int i = 0; i < clicks; ++i) s.noiseBurst(0.02 * i, 0.02, 0.5, centre, 4, 0.0002, 0.004);
    return finished(s, 0.6);
}

// One row of the table, filled by position. The name serves as file name, seed and manifest entry,
// so it must be unique within its folder or one sound would overwrite the other.
struct Recipe {
    const char* name;
    bool inFxFolder;
    bool loop;
    int kilobitsPerSecond;
    std::function<AudioClip(std::uint64_t)> make;
};

// Built on the first call and kept for the run. Its order is the order of synthesis and of the
// manifest, but since each seed comes from the name, moving a row leaves the audio as it was.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        // The permanent set: the hero's walk and the game's own effects.
        {"step1", true, false, 64, [](std::uint64_t s) { return footstep(s, 1.0); }},
        {"step2", true, false, 64, [](std::uint64_t s) { return footstep(s, 0.9); }},
        {"step3", true, false, 64, [](std::uint64_t s) { return footstep(s, 1.08); }},
        {"step4", true, false, 64, [](std::uint64_t s) { return footstep(s, 0.95, 0.18); }},
        {"stepEnd", true, false, 64, stepEnd},
        {"click", true, false, 64, click},
        {"pick", false, false, 64, pick},
        {"fillExtra", false, false, 64, fillExtra},
        {"levelCompleted", false, false, 64, levelCompleted},
        {"bubbleUse", false, false, 64, bubbleUse},
        // The menu.
        {"menuMusic", false, true, 96, [](std::uint64_t s) { return MenuMusic::compose(s); }},
        {"btnPlay", true, false, 64, [](std::uint64_t s) { return twoTones(s, 659.3, 987.8); }},
        {"btnBack", true, false, 64, [](std::uint64_t s) { return twoTones(s, 880.0, 587.3); }},
        {"btnSettings", true, false, 64, doubleTick},
        // The harbour's place.
        {"creak", true, false, 64, creak},
        {"horn", true, false, 64, horn},
        {"waves", true, true, 80, [](std::uint64_t s) { return sea(s, 6, 2, 1.0); }},
        {"rigging", true, true, 64, rigging},
        {"hello1", true, false, 64,
         [](std::uint64_t s) {
             return voice(s, 0.56,
                          {{0.05, 0.16, 200, 215, 500, 1850, 480, 1800}, {0.2, 0.32, 230, 170, 350, 1200, 450, 800}},
                          0.15);
         }},
        {"hello2", true, false, 64,
         [](std::uint64_t s) {
             return voice(
                 s, 0.6, {{0, 0.22, 190, 230, 800, 1250, 750, 1150}, {0.22, 0.36, 240, 180, 450, 850, 300, 2300}}, 0.1);
         }},
        {"cheer", false, false, 64, cheer},
        {"steps", false, false, 64, climbSteps},
        {"lampHum", false, true, 64, lampHum},
        {"gull1", false, false, 64,
         [](std::uint64_t s) {
             return gull(s, {{1500, 900}, {1450, 880}}, 0.7);
         }},
        {"gull2", false, false, 64,
         [](std::uint64_t s) {
             return gull(s, {{1700, 1100}, {1500, 950}, {1300, 850}}, 0.95);
         }},
        {"halyard", false, false, 64, halyard},
        {"clank", false, false, 64, clank},
        {"gateOpen", false, false, 64, gateOpen},
        {"surf", false, true, 80, [](std::uint64_t s) { return sea(s, 4, 2, 1.4); }},
        {"crabClick1", false, false, 64, [](std::uint64_t s) { return crabClicks(s, 1, 3500); }},
        {"crabClick2", false, false, 64, [](std::uint64_t s) { return crabClicks(s, 2, 4200); }},
    };
    return all;
}

}  // namespace

DemoSounds::DemoSounds(std::filesystem::path output) : output_(std::move(output)) {}

std::vector<DemoSound> DemoSounds::synthesise() {
    std::vector<DemoSound> sounds;
    for (const Recipe& recipe : recipes()) {
        sounds.push_back(
            {recipe.name, recipe.inFxFolder, recipe.loop, recipe.kilobitsPerSecond, recipe.make(seedOf(recipe.name))});
    }
    return sounds;
}

// On failure the result is empty and the error gains the sound's name in front, as in "step1: "
// and the encoder's reason.
std::optional<std::vector<std::uint8_t>> DemoSounds::encode(const DemoSound& sound, std::string& error) {
    auto bytes = Mp3File::encode(sound.audio, sound.kilobitsPerSecond, error);
    if (!bytes) error = sound.name + ": " + error;
    return bytes;
}

std::string DemoSounds::manifest(const std::vector<DemoSound>& sounds) {
    std::string text;
    for (const DemoSound& sound : sounds) {
        if (!sound.inFxFolder) continue;
        // Tests the text rather than the position in the list, so sounds skipped at the start
        // leave no leading comma. After click.mp3 the next entry is btnPlay.mp3, as the rows
        // between them belong to the other folder.
        if (!text.empty()) text += ",";
        text += sound.name + ".mp3";
    }
    return text;
}

// Stops at the first sound that cannot be encoded or written, leaving the earlier files in place.
// The manifest is written only after every sound it names.
bool DemoSounds::writeAll(std::string& error) {
    const std::vector<DemoSound> sounds = synthesise();
    const auto folder = output_ / "sounds";
    for (const DemoSound& sound : sounds) {
        const auto bytes = encode(sound, error);
        if (!bytes) return false;
        const auto path = folder / (sound.inFxFolder ? "fx" : "fx2") / (sound.name + ".mp3");
        // The view borrows the encoded bytes without copying, and they live until the end of this
        // turn of the loop. Its explicit size matters because MP3 data can contain zero bytes.
        if (!writeOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                             error)) {
            return false;
        }
    }
    return writeOutputFile(folder / "fx" / "data", manifest(sounds), error);
}

}  // namespace tools::content
