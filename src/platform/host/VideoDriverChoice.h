#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::host {

// The video drivers a window may be opened with. Left to itself SDL tries each driver
// it has and ends on its offscreen one, which opens a window nobody sees: the program
// would play on unseen, at the real clock's pace, until it is killed. So a window is
// tried only on a display the environment names (X11's DISPLAY, Wayland's
// WAYLAND_DISPLAY), or with the drivers the user names in SDL_VIDEODRIVER, offscreen and
// dummy included.
class VideoDriverChoice {
public:
    VideoDriverChoice() = delete;

    // Reads one environment variable: null when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    // The drivers SDL is to try, in SDL's own order, as its video driver hint takes them
    // ("x11,wayland"); nothing, with `why` set, when there is no display to open a
    // window on.
    static std::optional<std::string> drivers(const Environment& environment, std::string& why);
};

}  // namespace platform::host
