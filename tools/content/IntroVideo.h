#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/content/Mp4Video.h"

namespace tools::content {

// The intro video "enterState/splash.mp4": 2688 x 1242, three seconds at 30 frames a
// second, a sun crossing a sky over a moving sea, so that a frame shows where the video
// is by the sun's place; with its own music.
class IntroVideo {
public:
    static constexpr int WIDTH = 2688;
    static constexpr int HEIGHT = 1242;
    static constexpr int FRAME_RATE = 30;
    static constexpr int FRAMES = 90;
    static constexpr std::uint64_t MUSIC_SEED = 0x5EA5C0A57ULL;

    explicit IntroVideo(std::filesystem::path output);

    static Mp4Video video();
    bool writeAll(std::string& error);

private:
    std::filesystem::path output_;
};

}  // namespace tools::content
