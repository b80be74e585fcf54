#pragma once

#include <functional>

namespace platform::media {

// What the file says about itself, told to the stream's client once it is open.
struct VideoMetaData {
    int width = 0;
    int height = 0;
    // Seconds; negative when the file does not say.
    double duration = -1;
    // Frames per second; 0 when the file does not say.
    double frameRate = 0;
};

// The object a stream calls back on; an empty client (no callbacks set) is allowed.
struct NetStreamClient {
    std::function<void(const VideoMetaData&)> onMetaData;
};

}  // namespace platform::media
