#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/Mp4Input.h"
#include "platform/media/PcmData.h"

namespace platform::media {

// The sound of a video: the best audio track of an MP4 file held in memory, decoded whole
// with FFmpeg and converted with libswresample to the mixer's format (44.1 kHz, 16 bits,
// mono as mono and anything else as stereo). Its first sample goes with the video's first
// picture. Any bytes at all may come in: every rate, channel count and length FFmpeg
// reports is checked before a sample is converted.
class VideoSoundDecoder {
public:
    // Longer sounds are refused rather than filling the memory, as sound files are.
    static constexpr std::int64_t MAX_FRAMES = std::int64_t{PcmData::SAMPLE_RATE} * 60 * 20;
    static constexpr int MIN_SAMPLE_RATE = 4000;
    static constexpr int MAX_SAMPLE_RATE = 384000;

    struct Result {
        // Null when the file has no sound, or none that can be played.
        std::shared_ptr<const PcmData> pcm;
        // With no pcm: why the file's audio track gave no sound. With pcm: the first damage
        // the decoding met, in FFmpeg's words (the sound plays on past it). Empty for a
        // clean track and for a file without one.
        std::string problem;
    };

    VideoSoundDecoder() = delete;

    // Gives up, with nothing, as soon as `stop` turns true.
    static Result decode(Mp4Input::Bytes bytes, const std::atomic<bool>& stop);
};

}  // namespace platform::media
