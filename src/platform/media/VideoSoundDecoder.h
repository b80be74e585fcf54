#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Mp4Input.h"
#include "platform/media/PcmData.h"

namespace platform::media {

// The sound of a video: the best audio track of an MP4 file (in memory, or read as it
// plays), decoded a stretch at a time with FFmpeg and converted with libswresample to the
// mixer's format (44.1 kHz, 16 bits, mono as mono and anything else as stereo). Its first
// sample goes with the video's first picture. Any bytes at all may come in: every rate, channel count
// and length FFmpeg reports is checked before a sample is converted.
class VideoSoundDecoder {
public:
    // Longer sounds are refused, as sound files are: a track whose header says so at once,
    // another where its decoding gets there.
    static constexpr std::int64_t MAX_FRAMES = std::int64_t{PcmData::SAMPLE_RATE} * 60 * 20;
    static constexpr int MIN_SAMPLE_RATE = 4000;
    static constexpr int MAX_SAMPLE_RATE = 384000;
    // A stretch of decoding gives at least this many frames, but at the track's end.
    static constexpr std::int64_t STRETCH_FRAMES = 4096;
    static constexpr const char* TOO_LONG = "the sound is longer than 20 minutes";

    struct Result {
        // Null when the file has no sound, or none that can be played.
        std::shared_ptr<const PcmData> pcm;
        // With no pcm: why the file's audio track gave no sound. With pcm: the first damage
        // the decoding met, in FFmpeg's words (the sound plays on past it). Empty for a
        // clean track and for a file without one.
        std::string problem;
    };

    enum class Step { More, End, TooLong };

    explicit VideoSoundDecoder(Mp4Input::Bytes bytes);
    explicit VideoSoundDecoder(std::shared_ptr<const Mp4Source> source);
    ~VideoSoundDecoder();
    VideoSoundDecoder(const VideoSoundDecoder&) = delete;
    VideoSoundDecoder& operator=(const VideoSoundDecoder&) = delete;

    // True once the track's decoder is open. Otherwise `problem` says why an audio track
    // cannot be decoded; it stays empty for a file without one, or that is no MP4.
    bool open(std::string& problem);
    // Replaces `samples` with the next stretch of the sound (whole frames, possibly none at
    // the end). End: the track is over; TooLong: it passed MAX_FRAMES, and what came is
    // all there is.
    Step decodeSome(std::vector<std::int16_t>& samples);
    // 1 or 2 once the first samples came; 0 before.
    int channels() const;
    // The first damage met so far, in FFmpeg's words (empty: none), and the frame of the
    // stretch it came in.
    const std::string& damage() const;
    std::int64_t damageFrame() const;

    // The whole sound at once. Gives up, with nothing, as soon as `stop` turns true.
    static Result decode(Mp4Input::Bytes bytes, const std::atomic<bool>& stop);

private:
    class Decoding;
    std::unique_ptr<Decoding> decoding_;
};

}  // namespace platform::media
