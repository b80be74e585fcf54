#pragma once

namespace platform::media {

// The volume (0 silent .. 1 full) and the pan (-1 left .. 1 right) of a channel.
struct SoundTransform {
    double volume = 1;
    double pan = 0;
};

}  // namespace platform::media
