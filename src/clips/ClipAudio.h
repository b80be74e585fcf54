#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace clips {

// The samples of the compiled-in clips (mono, 44.1 kHz), part of the program's read-only
// data for as long as it runs. Written at build time.
class ClipAudio {
public:
    // The samples of the clip of that class name; empty for a name that has none.
    static std::span<const std::int16_t> samples(std::string_view clipName);
};

}  // namespace clips
