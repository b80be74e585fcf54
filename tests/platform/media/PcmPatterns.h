#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/PcmData.h"

namespace platform::media::testing {

// Every frame different, so that a repeat joined at the wrong frame shows: the left
// sample counts up, the right one down.
inline std::shared_ptr<const PcmData> countingStereo(int frames) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<std::int16_t>(i * 7 % 30000));
        samples.push_back(static_cast<std::int16_t>(-(i * 11 % 30000)));
    }
    return PcmData::own(std::move(samples), 2);
}

inline std::shared_ptr<const PcmData> countingMono(int frames) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<std::int16_t>(i * 13 % 30000 - 15000));
    return PcmData::own(std::move(samples), 1);
}

// A constant level on both sides.
inline std::shared_ptr<const PcmData> constantStereo(int frames, std::int16_t level) {
    return PcmData::own(std::vector<std::int16_t>(2 * static_cast<std::size_t>(frames), level), 2);
}

// The float the mixer makes of a sample at full volume.
inline float full(std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; }

}  // namespace platform::media::testing
