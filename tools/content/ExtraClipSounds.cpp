#include "tools/content/ExtraClipSounds.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "tools/content/ExtraClips.h"
#include "tools/content/ExtraTokens.h"
#include "tools/content/Mp3File.h"
#include "tools/content/OutputFile.h"
#include "tools/content/SoundSynth.h"

namespace tools::content {

namespace {

using Wave = SoundSynth::Wave;

constexpr double SECONDS = ExtraClips::FRAMES / 60.0;
// The lowest rate whose frames hold the gapless header at 44.1 kHz.
constexpr int KILOBITS = 64;

// The major pentatonic scale from `root`, step by step upwards.
double pentatonic(double root, int step) {
    static constexpr int semitones[5] = {0, 2, 4, 7, 9};
    const int octave = step / 5;
    return root * std::pow(2.0, octave + semitones[step % 5] / 12.0);
}

void chime(SoundSynth& s, double at, double frequency, double level) {
    s.strike(at, frequency, {1, 2.0, 3.01}, {1, 0.35, 0.12}, level, 0.35);
}

}  // namespace

AudioClip ExtraClipSounds::tune(int index, std::uint64_t seed) {
    SoundSynth s(SECONDS, seed);
    // Each extra in a key of its own: the root walks by fifths round the octave.
    const double root = 392.0 * std::pow(2.0, ((index * 7) % 12) / 12.0 - 1);
    const int variant = ExtraClips::variantOf(index);
    switch (ExtraClips::motionOf(index)) {
        case 0:  // rises out of the sea: a swell that glides up, then the token's bobbing
            s.noiseBurst(0, 1.3, 0.25, 700, 0.8, 0.4, 0.6);
            s.note({.start = 0,
                    .length = 1.4,
                    .frequency = root / 2,
                    .endFrequency = root,
                    .level = 0.3,
                    .attack = 0.3,
                    .decay = 0.5,
                    .wave = Wave::Triangle});
            for (int k = 0; k < 4 + variant; ++k) chime(s, 1.35 + k * 0.32, pentatonic(root, 5 + k % 3), 0.3);
            break;
        case 1:  // hops: a plucked note on each landing, a step higher each time
            for (int k = 0; k < 3 + variant; ++k) {
                const double at = SECONDS * 0.8 * (k + 1) / (3 + variant);
                s.note({.start = at - 0.05,
                        .length = 0.25,
                        .frequency = pentatonic(root, k * 2),
                        .level = 0.45,
                        .attack = 0.004,
                        .decay = 0.12,
                        .wave = Wave::Triangle});
            }
            chime(s, SECONDS * 0.85, pentatonic(root, 10), 0.35);
            break;
        case 2:  // circles: an arpeggio that goes up and down as the token goes round
            for (int k = 0; k < 14 + 2 * variant; ++k) {
                const int step = k % 8 < 4 ? k % 8 : 8 - k % 8;
                chime(s, 0.1 + k * 0.16, pentatonic(root, 3 + step), 0.22);
            }
            break;
        default:  // spins in: a rushing glide that lands on a chord
            s.noiseBurst(0, 1.7, 0.3, 2500, 1.2, 1.2, 0.4);
            s.note({.start = 0,
                    .length = 1.8,
                    .frequency = root / 2,
                    .endFrequency = root * 2,
                    .level = 0.2,
                    .attack = 0.6,
                    .decay = 0.3,
                    .wave = Wave::Saw});
            for (const int step : {5, 7, 9}) chime(s, 1.8, pentatonic(root, step), 0.3);
            break;
    }
    s.lowPass(6000);
    s.normalise(0.6);
    return s.mono();
}

bool ExtraClipSounds::writeAll(const std::filesystem::path& output, std::string& error) {
    std::string entries;
    int index = 0;
    for (const ExtraTokens::Token& token : ExtraTokens::all()) {
        const std::string file = std::string("clip_") + token.id;
        const auto seed = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(index + 1);
        const auto bytes = Mp3File::encode(tune(index++, seed), KILOBITS, error);
        if (!bytes) {
            error = file + ": " + error;
            return false;
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (!writeOutputFile(output / "sounds" / "fx2" / (file + ".mp3"), text, error)) return false;
        entries += std::string("  <sound id=\"Video_") + token.id + "\" type=\"single\" volume=\"0.8\"><file path=\"" +
                   file + "\"/></sound>\n";
    }
    // The menu's set is the one loaded while the extras screen runs.
    const auto setPath = output / "mainMenu" / "soundData";
    std::ifstream in(setPath, std::ios::binary);
    std::string set{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto end = set.rfind("</sounds>");
    if (end == std::string::npos) {
        error = "no sound set to add the extras' clips to in " + setPath.string();
        return false;
    }
    set.insert(end, entries);
    return writeOutputFile(setPath, set, error);
}

}  // namespace tools::content
