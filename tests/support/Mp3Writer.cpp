/*
 * Makes MP3 test data with LAME: sineWave builds interleaved 16-bit samples, encodeMp3 turns such
 * samples into a complete stream in memory, and writeMp3 puts that stream in a file. Encoding runs
 * in a fixed order: settings, samples, flush, and last the Info tag, which needs the totals of the
 * whole stream. Failures are thrown as exceptions.
 */
#include "support/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace test_support {
namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

Lame openEncoder(int channels, int sampleRate) {
    Lame lame(lame_init());
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(lame.get(), channels);
    lame_set_in_samplerate(lame.get(), sampleRate);
    // The same rate in and out, so LAME does not resample the test's sound.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), 128);
    lame_set_quality(lame.get(), 5);
    // The Info frame carries the encoder delay and padding a gapless decoder cuts.
    lame_set_bWriteVbrTag(lame.get(), 1);
    // Must follow all the settings above, as it works out the encoder's state from them.
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");
    return lame;
}

}  // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("encodeMp3: 1 or 2 channels");
    const Lame lame = openEncoder(channels, sampleRate);
    // One frame is a sample for each channel; a leftover is dropped, so 5 samples in stereo make 2
    // frames.
    const int frames = static_cast<int>(samples.size()) / channels;
    // Room for the encode call's worst case and for the flush that follows in the same buffer:
    // 44100 frames give 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
    int written = 0;
    if (frames > 0) {
        // LAME takes non-const sample pointers but only reads them.
        auto* input = const_cast<short*>(samples.data());
        written =
            channels == 1
                ? lame_encode_buffer(lame.get(), input, input, frames, out.data(), static_cast<int>(out.size()))
                : lame_encode_buffer_interleaved(lame.get(), input, frames, out.data(), static_cast<int>(out.size()));
        if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
    }
    const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.resize(static_cast<std::size_t>(written + flushed));

    // The first frame of the stream was left blank for the Info tag; fill it in now that
    // the totals are known.
    std::vector<std::uint8_t> tag(4096);
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("lame_get_lametag_frame failed");
    // Overwrites the blank frame instead of going before it, so the stream keeps its length.
    std::copy_n(tag.begin(), tagSize, out.begin());
    return out;
}

std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, int channels) {
    return encodeMp3(samples, channels, 44100);
}

void writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels) {
    const std::vector<std::uint8_t> bytes = encodeMp3(samples, channels);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since a stream that failed to open stays failed through the
    // write.
    if (!file) throw std::runtime_error("writeMp3: cannot write " + path.string());
}

std::vector<std::int16_t> sineWave(double hz, int milliseconds, int channels, double amplitude, int sampleRate) {
    // Multiplied in 64 bits, as 60000 ms at 44100 is 2646000000, too much for an int. The division
    // rounds down: 1 ms gives 44 frames.
    const auto frames = static_cast<std::size_t>(static_cast<std::int64_t>(milliseconds) * sampleRate / 1000);
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate);
        // An amplitude above 1 is cut flat at the peaks, not wrapped round; the result stays
        // within -32767 to 32767.
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
        for (int channel = 0; channel < channels; ++channel) samples.push_back(sample);
    }
    return samples;
}

}  // namespace test_support
