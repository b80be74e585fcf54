#include "tools/content/Mp3File.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace tools::content {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Mp3File::encode(const AudioClip& clip, int kilobitsPerSecond,
                                                         std::string& error) {
    if (clip.channels != 1 && clip.channels != 2) {
        error = "an MP3 file holds one or two channels, not " + std::to_string(clip.channels);
        return std::nullopt;
    }
    const std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        error = "the MP3 encoder could not start";
        return std::nullopt;
    }
    lame_set_num_channels(lame.get(), clip.channels);
    lame_set_in_samplerate(lame.get(), AudioClip::SAMPLE_RATE);
    // Without this LAME picks a lower rate for low bit rates, and the player expects 44.1 kHz.
    lame_set_out_samplerate(lame.get(), AudioClip::SAMPLE_RATE);
    lame_set_mode(lame.get(), clip.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        error = "the MP3 encoder refused " + std::to_string(kilobitsPerSecond) + " kbit/s";
        return std::nullopt;
    }

    const int frames = static_cast<int>(clip.frames());
    // LAME's own bound for its output buffer, with room for the flush.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
    // Channel by channel: LAME's interleaved entry point takes two channels whatever it was told.
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(clip.channels == 2 ? left.size() : 0);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = clip.samples[i * static_cast<std::size_t>(clip.channels)];
        if (clip.channels == 2) right[i] = clip.samples[i * 2 + 1];
    }
    const int written =
        lame_encode_buffer_ieee_float(lame.get(), left.data(), clip.channels == 2 ? right.data() : left.data(), frames,
                                      bytes.data(), static_cast<int>(bytes.size()));
    if (written < 0) {
        error = "the MP3 encoder failed (" + std::to_string(written) + ")";
        return std::nullopt;
    }
    const int flushed = lame_encode_flush(lame.get(), bytes.data() + written, static_cast<int>(bytes.size()) - written);
    if (flushed < 0) {
        error = "the MP3 encoder failed at the end (" + std::to_string(flushed) + ")";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(written + flushed));

    // The first frame was held for the Info frame, which is only known now.
    std::uint8_t tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > bytes.size()) {
        error = "the MP3 encoder gave no gapless header";
        return std::nullopt;
    }
    std::copy(tag, tag + tagSize, bytes.begin());
    return bytes;
}

}  // namespace tools::content
