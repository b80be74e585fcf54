#pragma once

#include <cstdint>

#include "tools/content/AudioClip.h"

namespace tools::content {

// The menu's music: twelve bars at 120 beats a minute (24 seconds) in stereo, a gentle
// four-chord round with bass, pad, a seeded melody with its echo and soft percussion,
// rendered circularly so that it loops without a seam.
class MenuMusic {
public:
    static constexpr double SECONDS = 24.0;

    static AudioClip compose(std::uint64_t seed);
};

}  // namespace tools::content
