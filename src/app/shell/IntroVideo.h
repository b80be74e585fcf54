#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Connections.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Rectangle.h"

namespace platform::display {
class Stage;
class StageVideo;
}  // namespace platform::display
namespace platform::media {
class NetConnection;
class NetStream;
}  // namespace platform::media

namespace app::shell {

// The intro video on the stage's video plane. It calls `ended` once: when the stream
// reports its stop, when it reports an error (a file that cannot be opened or decoded),
// or when it stalls STALL_MILLISECONDS past its length, so that a start never waits on
// a video for ever. Started while the game's sound is muted, it plays without sound.
class IntroVideo {
public:
    static constexpr std::int64_t STALL_MILLISECONDS = 3000;
    // Waited for when the stream says nothing of its length.
    static constexpr std::int64_t UNKNOWN_LENGTH_MILLISECONDS = 30000;
    // How often the stall is looked for.
    static constexpr std::int64_t WATCH_MILLISECONDS = 250;
    // The design size of the video.
    static constexpr unsigned SPLASH_WIDTH = 2688;
    static constexpr unsigned SPLASH_HEIGHT = 1242;

    // `failed`, when given, hears why a stream that reported an error could not be played,
    // before `ended`.
    explicit IntroVideo(std::function<void()> ended, std::function<void(const std::string&)> failed = {});
    ~IntroVideo();
    IntroVideo(const IntroVideo&) = delete;
    IntroVideo& operator=(const IntroVideo&) = delete;

    // Full height, centred horizontally (the sides may be cut).
    static platform::display::Rectangle viewport(int fullWidth, int fullHeight);

    // On the stage's first video plane; a stage without one ends the video at once (on
    // the next tick, as any stream result).
    void play(platform::display::Stage& stage, const std::string& url, const platform::display::Rectangle& viewport);
    // Detaches the stream from the plane and closes it (the plane stays, empty); `ended`
    // is not called after this.
    void close();
    bool isPlaying() const { return stream_ != nullptr && !finished_; }
    const std::shared_ptr<platform::media::NetStream>& stream() const { return stream_; }

private:
    void onStatus(const std::string& code, const std::string& level);
    void watch();
    void finish();

    std::function<void()> ended_;
    std::function<void(const std::string&)> failed_;
    std::shared_ptr<platform::media::NetConnection> connection_;
    std::shared_ptr<platform::media::NetStream> stream_;
    std::weak_ptr<platform::display::StageVideo> plane_;
    platform::core::ListenerKey statusListener_;
    std::uint64_t watchTask_ = 0;
    std::int64_t startTime_ = 0;
    bool finished_ = false;
    platform::core::Connections connections_;
};

}  // namespace app::shell
