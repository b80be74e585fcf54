#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/media/PcmData.h"

namespace platform::media {

// Turns a whole MP3 file, already in memory, into PCM with libmpg123: gapless (the
// encoder's delay and padding are cut, so a loop has no gap), converted to 44.1 kHz and
// to one or two channels. Any bytes at all may come in: what is not a readable stream
// gives an error text and no audio.
class Mp3Decoder {
public:
    struct Result {
        // Null when the bytes gave no audio.
        std::shared_ptr<const PcmData> pcm;
        // Empty on success; otherwise why nothing came out.
        std::string error;
    };

    // Longer streams are refused rather than filling the memory (20 minutes of audio).
    static constexpr std::int64_t MAX_FRAMES = std::int64_t{PcmData::SAMPLE_RATE} * 60 * 20;

    static Result decode(std::span<const std::uint8_t> bytes);
};

}  // namespace platform::media
