#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/AudioClip.h"

namespace tools::content {

// Encodes audio as an MP3 file with LAME: constant bit rate at 44.1 kHz, no ID3 tags,
// and an Info frame first whose LAME tag records the encoder's delay and padding, so a
// gapless decoder gives back exactly the frames that went in and a loop joins without
// a gap. The same audio always gives the same bytes.
class Mp3File {
public:
    static std::optional<std::vector<std::uint8_t>> encode(const AudioClip& clip, int kilobitsPerSecond,
                                                           std::string& error);
};

}  // namespace tools::content
