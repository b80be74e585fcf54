#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Rectangle.h"

namespace app::shell {

// The intro video on the stage's video plane. It calls `ended` once: when the stream
// reports its stop, when it reports an error (a file that cannot be opened or decoded),
// or when it stalls STALL_MILLISECONDS past its length, so that a start never waits on
// a video for ever.
class IntroVideo {
public:
    static constexpr std::int64_t STALL_MILLISECONDS = 3000;
    // Waited for when the stream says nothing of its length.
    static constexpr std::int64_t UNKNOWN_LENGTH_MILLISECONDS = 30000;
    // The design size of the video.
    static constexpr unsigned SPLASH_WIDTH = 2688;
    static constexpr unsigned SPLASH_HEIGHT = 1242;

    explicit IntroVideo(std::function<void()> ended);
    ~IntroVideo();
    IntroVideo(const IntroVideo&) = delete;
    IntroVideo& operator=(const IntroVideo&) = delete;

    // Full height, centred horizontally (the sides may be cut).
    static platform::display::Rectangle viewport(int fullWidth, int fullHeight);

    void play(const std::string& path, const platform::display::Rectangle& viewport);
    // Detaches and closes the stream; `ended` is not called after this.
    void close();
    bool isPlaying() const;

private:
    class Stream;
    void finish();

    std::function<void()> ended_;
    std::shared_ptr<Stream> stream_;
    bool finished_ = false;
};

}  // namespace app::shell
