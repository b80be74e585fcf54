#pragma once

#include <cstdint>

#include "tools/content/AudioClip.h"

namespace tools::content {

// The intro video's music, as long as the video (three seconds) in stereo: a chord that
// swells in with the sunrise over a low drone, bell notes that climb while the sun rises
// and come down as it sets, and the sea's wash a wave a second, as the video's waves
// move; all faded out by the last picture.
class IntroMusic {
public:
    static constexpr double SECONDS = 3.0;
    // The root mean square of the samples: the menu's music as the menu plays it (at the
    // volume 0.7).
    static constexpr double LOUDNESS = 0.11;

    static AudioClip compose(std::uint64_t seed);
};

}  // namespace tools::content
