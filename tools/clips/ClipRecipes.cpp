/*
 * Synthesises short looping sounds as 16-bit samples from sines and noise. ClipRecipes::all()
 * walks a table of names, lengths and functions, gives each function a LoopSynth of its own seeded
 * from the clip's name, and collects the results in table order. A function typically builds a bed
 * of partials or filtered noise, multiplies it by a slowly changing level, scatters short pings or
 * bursts over it and ends with LoopSynth::toPcm. Random draws come from the synth, so their order
 * within a function is part of the sound: adding, removing or swapping a draw alters what follows
 * it.
 */
#include "ClipRecipes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "LoopSynth.h"

namespace clips_tool {
namespace {

// Each byte is XORed in before the multiplication, so the order of the letters matters, and the
// product wraps modulo 2^64 as unsigned arithmetic does. The same name gives the same seed on
// every platform, which std::hash does not promise. Renaming a clip therefore changes its random
// parts too.
std::uint64_t seedOf(const std::string& name) {
    std::uint64_t hash = 1469598102934665603ULL;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

// A motor's hum: a low fundamental with its harmonics, throbbing, over a little rumble.
std::vector<std::int16_t> machineHum(LoopSynth& synth, double fundamental, int throbs, double throbDepth) {
    std::vector<double> hum(synth.size(), 0.0);
    const double amplitudes[] = {1.0, 0.6, 0.45, 0.3, 0.2, 0.12, 0.08};
    // The bound of 7 must match the number of amplitudes. Since harmonic starts at 0, the factor
    // is harmonic + 1: a fundamental of 55 gives 55, 110 and so on up to 385 Hz.
    for (int harmonic = 0; harmonic < 7; ++harmonic)
        LoopSynth::mix(hum, synth.sine(fundamental * (harmonic + 1), amplitudes[harmonic], 0.13 * harmonic));
    // A throbDepth of 0.25 makes the level swing between 0.75 and 1. The rumble is mixed in after
    // this step, so it stays steady while the hum throbs.
    LoopSynth::multiply(hum, synth.wobble(throbs, 1 - throbDepth, 1));
    std::vector<double> rumble = synth.noise();
    synth.lowPass(rumble, 300);
    LoopSynth::mix(hum, rumble, 0.6);
    return LoopSynth::toPcm(hum, 0.6);
}

std::vector<std::int16_t> machineIdle2(LoopSynth& synth) { return machineHum(synth, 55, 4, 0.25); }

std::vector<std::int16_t> machineIdle(LoopSynth& synth) {
    // An engine ticking over: the hum chugs in regular pulses.
    std::vector<double> hum(synth.size(), 0.0);
    for (int harmonic = 1; harmonic <= 8; ++harmonic)
        LoopSynth::mix(hum, synth.sine(36.0 * harmonic, 1.0 / harmonic, 0.07 * harmonic));
    // Twelve chugs a second: a clip of 2 seconds gets 24. The count is rounded to a whole number
    // because wobble takes an int.
    std::vector<double> chug = synth.wobble(static_cast<int>(std::round(synth.seconds() * 12)), 0.35, 1);
    LoopSynth::multiply(hum, chug);
    std::vector<double> rumble = synth.noise();
    synth.lowPass(rumble, 220);
    // The rumble is multiplied by the same chug as the hum, so both pulse together, unlike the
    // steady rumble in machineHum.
    LoopSynth::multiply(rumble, chug);
    LoopSynth::mix(hum, rumble, 0.8);
    return LoopSynth::toPcm(hum, 0.6);
}

std::vector<std::int16_t> magic2(LoopSynth& synth) {
    // A shimmer: high partials trembling at their own rates, and sparkles.
    std::vector<double> shimmer(synth.size(), 0.0);
    const double partials[] = {1320, 1760, 2217, 2640, 3520};
    for (int i = 0; i < 5; ++i) {
        std::vector<double> partial = synth.sine(partials[i], 0.3);
        // The partials get 3, 5, 7, 9 and 11 wobbles and staggered offsets, so they do not tremble
        // in step.
        LoopSynth::multiply(partial, synth.wobble(3 + 2 * i, 0.1, 1, 0.17 * i));
        LoopSynth::mix(shimmer, partial);
    }
    for (int i = 0; i < 24; ++i) {
        // With random() between 0 and 1, the sparkles lie between 2500 and 6000 Hz. The pitch is
        // drawn before the position, and swapping the two would give another clip.
        const double hz = 2500 + synth.random() * 3500;
        const auto at = static_cast<std::size_t>(synth.random() * static_cast<double>(synth.size()));
        LoopSynth::addAt(shimmer, synth.ping(hz, 180, 45, 3), at, 0.5);
    }
    return LoopSynth::toPcm(shimmer, 0.5);
}

std::vector<std::int16_t> flame3(LoopSynth& synth) {
    // A fire: a soft roar that breathes, and crackles.
    std::vector<double> roar = synth.noise();
    synth.lowPass(roar, 500);
    LoopSynth::multiply(roar, synth.wobble(3, 0.6, 1));
    // Sixty crackles in a clip of 2 seconds make about thirty a second, at uneven moments and with
    // gains from 0.1 to 0.5.
    for (int i = 0; i < 60; ++i) {
        const auto at = static_cast<std::size_t>(synth.random() * static_cast<double>(synth.size()));
        const double gain = 0.1 + synth.random() * 0.4;
        LoopSynth::addAt(roar, synth.noiseBurst(12, 3, 1500, 9000), at, gain);
    }
    return LoopSynth::toPcm(roar, 0.7);
}

// Clicks of a mechanism at a steady rate over the whirr of what drives it.
std::vector<std::int16_t> mechanism(LoopSynth& synth, int clicks, double whirrHz, double clickLow, double clickHigh,
                                    double grind) {
    std::vector<double> whirr(synth.size(), 0.0);
    for (int harmonic = 1; harmonic <= 5; ++harmonic)
        LoopSynth::mix(whirr, synth.sine(whirrHz * harmonic, 0.25 / harmonic));
    std::vector<double> rasp = synth.noise();
    // The rasp is centred on six times the whirr's pitch, so it follows the machine: 660 Hz for a
    // whirr of 110, 420 Hz for one of 70. The grind argument sets how much of it is heard.
    synth.bandPass(rasp, whirrHz * 6, 1.5);
    LoopSynth::mix(whirr, rasp, grind);
    // Clicks are counted per clip, not per second: 12 clicks in 1.5 seconds are 0.125 seconds
    // apart, and changing a clip's length in the table changes its rate.
    const double spacing = static_cast<double>(synth.size()) / clicks;
    for (int i = 0; i < clicks; ++i) {
        // The random shift only delays a click, by at most a twentieth of the spacing, so the
        // clicks keep their order and the last one still starts inside the clip.
        const auto at = static_cast<std::size_t>(i * spacing + synth.random() * spacing * 0.05);
        LoopSynth::addAt(whirr, synth.noiseBurst(20, 4, clickLow, clickHigh), at, 1.2);
        // The ping starts together with the burst and gives the click a pitch a little below the
        // burst's lower limit, such as 1440 Hz for 1800.
        LoopSynth::addAt(whirr, synth.ping(clickLow * 0.8, 40, 10), at, 0.4);
    }
    return LoopSynth::toPcm(whirr, 0.65);
}

std::vector<std::int16_t> mechanicMove18(LoopSynth& synth) { return mechanism(synth, 12, 110, 1800, 7000, 0.4); }
std::vector<std::int16_t> mechanicTurn(LoopSynth& synth) { return mechanism(synth, 6, 70, 700, 3500, 0.8); }

// Wind: noise through a resonance that drifts, swelling and fading in gusts.
std::vector<std::int16_t> wind(LoopSynth& synth, double centreHz, int gusts, double q) {
    std::vector<double> low = synth.noise();
    synth.bandPass(low, centreHz, q);
    std::vector<double> high = synth.noise();
    // The second layer sits higher and is narrower: for wind3 the centres are 420 and 924 Hz, with
    // q at 2.5 and 3.75.
    synth.bandPass(high, centreHz * 2.2, q * 1.5);
    LoopSynth::multiply(low, synth.wobble(gusts, 0.3, 1));
    // One gust more than the low layer and a shifted start keep the two layers from swelling
    // together, so the colour of the wind changes along with its loudness.
    LoopSynth::multiply(high, synth.wobble(gusts + 1, 0.1, 0.6, 0.3));
    LoopSynth::mix(low, high);
    return LoopSynth::toPcm(low, 0.6);
}

std::vector<std::int16_t> wind3(LoopSynth& synth) { return wind(synth, 420, 2, 2.5); }
std::vector<std::int16_t> wind4(LoopSynth& synth) { return wind(synth, 260, 3, 1.8); }

// A slowly and randomly changing level, for water that never sounds quite the same.
std::vector<double> restlessLevel(LoopSynth& synth, double hz, double low, double high) {
    // Low-passed noise wanders slowly, and a smaller hz makes it wander more slowly.
    std::vector<double> level = synth.noise();
    synth.lowPass(level, hz);
    double largest = 0;
    for (double value : level) largest = std::max(largest, std::abs(value));
    // Dividing by the largest magnitude brings the values into -1 to 1, whatever the filter left
    // of the noise, and the rest maps them into low to high. With 0.3 and 1, a value of zero
    // becomes 0.65 and the negative extreme 0.3.
    for (double& value : level) value = low + (high - low) * (0.5 + 0.5 * value / largest);
    return level;
}

std::vector<std::int16_t> waterFountain(LoopSynth& synth) {
    // Splashing: bright noise whose level dances, and drops falling back.
    std::vector<double> splash = synth.noise();
    synth.bandPass(splash, 3000, 0.6);
    LoopSynth::multiply(splash, restlessLevel(synth, 12, 0.3, 1));
    for (int i = 0; i < 40; ++i) {
        const auto at = static_cast<std::size_t>(synth.random() * static_cast<double>(synth.size()));
        // The position is drawn first, in its own statement, which leaves a single random() call
        // for the pitch, between 900 and 2400 Hz.
        LoopSynth::addAt(splash, synth.ping(900 + synth.random() * 1500, 40, 10), at, 0.4);
    }
    return LoopSynth::toPcm(splash, 0.6);
}

std::vector<std::int16_t> waterMove19(LoopSynth& synth) {
    // Water stirred: a low wash and gurgles.
    std::vector<double> wash = synth.noise();
    synth.bandPass(wash, 600, 0.8);
    LoopSynth::multiply(wash, synth.wobble(2, 0.4, 1));
    for (int i = 0; i < 18; ++i) {
        const auto at = static_cast<std::size_t>(synth.random() * static_cast<double>(synth.size()));
        LoopSynth::addAt(wash, synth.ping(250 + synth.random() * 400, 90, 30, 5), at, 0.8);
    }
    return LoopSynth::toPcm(wash, 0.6);
}

std::vector<std::int16_t> waterSpray(LoopSynth& synth) {
    // A steady hiss with a little flutter.
    std::vector<double> hiss = synth.noise();
    // The two filters together leave roughly the band from 2500 to 11000 Hz.
    synth.highPass(hiss, 2500);
    synth.lowPass(hiss, 11000);
    LoopSynth::multiply(hiss, restlessLevel(synth, 25, 0.7, 1));
    return LoopSynth::toPcm(hiss, 0.5);
}

std::vector<std::int16_t> rain2(LoopSynth& synth) {
    // Many small drops over a soft patter.
    std::vector<double> patter = synth.noise();
    synth.bandPass(patter, 5000, 0.7);
    // Halving the patter before the drops are added shifts the balance towards the drops.
    for (double& sample : patter) sample *= 0.5;
    for (int i = 0; i < 260; ++i) {
        const auto at = static_cast<std::size_t>(synth.random() * static_cast<double>(synth.size()));
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        const double gain = 0.1 + 0.3 * synth.random();
        LoopSynth::addAt(patter, synth.noiseBurst(8, 1.5, 2000, 10000), at, gain);
    }
    return LoopSynth::toPcm(patter, 0.6);
}

// Falling water: a broad roar, deeper or brighter.
std::vector<std::int16_t> waterFall(LoopSynth& synth, double lowHz, double highHz, double levelHz) {
    std::vector<double> roar = synth.noise();
    synth.highPass(roar, lowHz);
    synth.lowPass(roar, highHz);
    std::vector<double> body = synth.noise();
    // lowHz shapes both layers: the roar lies above it and the body below one and a half times it,
    // so they overlap. For waterFall3 that is 150 to 2500 Hz over a body below 225 Hz.
    synth.lowPass(body, lowHz * 1.5);
    LoopSynth::mix(roar, body, 1.5);
    LoopSynth::multiply(roar, restlessLevel(synth, levelHz, 0.8, 1));
    return LoopSynth::toPcm(roar, 0.65);
}

std::vector<std::int16_t> waterFall3(LoopSynth& synth) { return waterFall(synth, 150, 2500, 4); }
std::vector<std::int16_t> waterFall2(LoopSynth& synth) { return waterFall(synth, 400, 6000, 6); }

std::vector<std::int16_t> ticketAlarm(LoopSynth& synth) {
    // Two short beeps and a pause; the loop starts and ends in the pause's silence.
    std::vector<double> beeps(synth.size(), 0.0);
    for (int beep = 0; beep < 2; ++beep) {
        std::vector<double> tone = synth.ping(1175, 120, 1e9, 4);
        // The overtone is an octave up, at twice 1175 Hz, and is mixed into the tone before
        // placing, so both start on the same sample.
        const std::vector<double> overtone = synth.ping(2350, 120, 1e9, 4);
        LoopSynth::mix(tone, overtone, 0.3);
        // The beeps start at 0.05 and 0.25 seconds. These times are fixed and do not scale with
        // the clip's length.
        LoopSynth::addAt(beeps, tone, static_cast<std::size_t>((0.05 + 0.2 * beep) * LoopSynth::SAMPLE_RATE));
    }
    return LoopSynth::toPcm(beeps, 0.5);
}

struct Recipe {
    const char* name;
    double seconds;
    // The synth is passed by reference because drawing random values changes it.
    std::function<std::vector<std::int16_t>(LoopSynth&)> make;
};

}  // namespace

std::vector<ClipRecipes::Clip> ClipRecipes::all() {
    const Recipe recipes[] = {
        {"machineIdle2", 2.0, machineIdle2},
        {"machineIdle", 2.0, machineIdle},
        {"magic2", 2.5, magic2},
        {"flame3", 2.0, flame3},
        {"mechanicMove18", 1.5, mechanicMove18},
        {"mechanicTurn", 2.0, mechanicTurn},
        {"wind3", 3.0, wind3},
        {"wind4", 3.0, wind4},
        {"waterFountain", 2.0, waterFountain},
        {"waterMove19", 2.0, waterMove19},
        {"waterSpray", 1.5, waterSpray},
        {"rain2", 2.0, rain2},
        {"waterFall3", 2.5, waterFall3},
        {"waterFall2", 2.5, waterFall2},
        {"ticketAlarm", 1.0, ticketAlarm},
    };
    std::vector<Clip> clips;
    for (const Recipe& recipe : recipes) {
        // A new synth for each recipe keeps the draws of one from shifting the noise of the next,
        // so recipes can be added or reordered without altering the other clips.
        LoopSynth synth(recipe.seconds, seedOf(recipe.name));
        clips.push_back({recipe.name, recipe.make(synth)});
    }
    return clips;
}

}  // namespace clips_tool
