#pragma once

#include <cstddef>
#include <vector>

namespace tools::content {

// Audio as the generator makes it: 44.1 kHz, one or two channels (an MP4 file's sound may
// have up to eight), samples interleaved and within -1..1.
struct AudioClip {
    static constexpr int SAMPLE_RATE = 44100;

    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

}  // namespace tools::content
