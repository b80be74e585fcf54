/*
 * Plays one video through a net stream and turns every way it can end into a single call of
 * `ended_`. play() builds the connection and stream, attaches them to the first video plane, then
 * starts two paths: status events reach onStatus(), and a timed task repeats watch(). Both lead to
 * finish(), where `finished_` lets only the first through. close() sets the same flag, so it ends
 * playback silently, and play() calls it first to drop an earlier run.
 */
#include "app/shell/IntroVideo.h"

#include <cmath>
#include <utility>

#include "com/kovra/sound/SoundManager.h"
#include "platform/core/Clock.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singleton.h"
#include "platform/display/Stage.h"
#include "platform/display/StageVideo.h"
#include "platform/media/NetConnection.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/NetStream.h"
#include "platform/media/NetStreamClient.h"

namespace app::shell {

using platform::media::NetStatusEvent;

IntroVideo::IntroVideo(std::function<void()> ended, std::function<void(const std::string&)> failed)
    : ended_(std::move(ended)), failed_(std::move(failed)) {}

IntroVideo::~IntroVideo() {
    connections_.clear();
    close();
}

// The width follows from the height alone, so x goes negative on a narrow screen: 1104 by 621
// gives a width of 1344 and x = -120, cutting 120 off each side.
platform::display::Rectangle IntroVideo::viewport(int fullWidth, int fullHeight) {
    // Halves are taken upwards, also below zero.
    const double width = std::floor(fullHeight * static_cast<double>(SPLASH_WIDTH) / SPLASH_HEIGHT + 0.5);
    const double x = (fullWidth - width) * 0.5;
    return {x, 0, width, static_cast<double>(fullHeight)};
}

void IntroVideo::play(platform::display::Stage& stage, const std::string& url,
                      const platform::display::Rectangle& viewport) {
    close();
    // Must follow close(), which sets the flag; left set, it would keep finish() from ever calling
    // `ended_`.
    finished_ = false;
    connection_ = std::make_shared<platform::media::NetConnection>();
    connection_->connect(std::nullopt);
    stream_ = std::make_shared<platform::media::NetStream>(connection_);
    stream_->setClient(std::make_shared<platform::media::NetStreamClient>());
    // The game's mute silences the video's sound as it does every sound. No menu that
    // could change it shows while the video plays.
    const auto& sounds = platform::core::Singleton<com::kovra::sound::SoundManager>::current();
    if (sounds != nullptr && sounds->mute()) stream_->soundTransform({.volume = 0, .pan = 0});
    startTime_ = platform::core::Clock::getTimer();
    const auto& planes = stage.stageVideos();
    if (!planes.empty() && planes.front() != nullptr) {
        planes.front()->setViewPort(viewport);
        planes.front()->attachNetStream(stream_);
        plane_ = planes.front();
    }
    statusListener_ =
        stream_->addEventListener(NetStatusEvent::NET_STATUS, connections_.guard([this](platform::core::Event& event) {
            const auto& status = static_cast<NetStatusEvent&>(event);
            onStatus(status.code(), status.level());
        }));
    stream_->play(url);
    // Without a plane the first watch() is posted with no delay, so `ended_` is still called from
    // the queue and not from inside play().
    watchTask_ = platform::core::EventQueue::main().post(connections_.guard([this] { watch(); }),
                                                         plane_.expired() ? 0 : WATCH_MILLISECONDS);
}

void IntroVideo::onStatus(const std::string& code, const std::string& level) {
    if (level == NetStatusEvent::LEVEL_ERROR && !finished_ && failed_) failed_(code);
    if (code == NetStatusEvent::PLAY_STOP || level == NetStatusEvent::LEVEL_ERROR) finish();
}

void IntroVideo::watch() {
    // This task has already run, so its id must not be cancelled later.
    watchTask_ = 0;
    if (finished_ || stream_ == nullptr) return;
    // Without a plane nothing would show the video: it counts as played.
    if (plane_.expired()) {
        finish();
        return;
    }
    const auto duration = stream_->duration();
    // The duration is in seconds: 12.5 becomes 12500, and the video is given up once more than
    // 15500 ms have passed since play(). A missing, infinite, NaN or negative duration counts as
    // 30000, so the limit is 33000.
    const std::int64_t length = duration && std::isfinite(*duration) && *duration >= 0 ? std::llround(*duration * 1000)
                                                                                       : UNKNOWN_LENGTH_MILLISECONDS;
    if (platform::core::Clock::getTimer() - startTime_ > length + STALL_MILLISECONDS) {
        finish();
        return;
    }
    watchTask_ = platform::core::EventQueue::main().post(connections_.guard([this] { watch(); }), WATCH_MILLISECONDS);
}

void IntroVideo::finish() {
    if (finished_) return;
    finished_ = true;
    if (watchTask_ != 0) platform::core::EventQueue::main().cancel(watchTask_);
    watchTask_ = 0;
    if (ended_) {
        // The listener usually closes this video; keep the callback alive meanwhile.
        const auto ended = ended_;
        // Keep this last: the listener may close or destroy this object, so no member is touched
        // afterwards.
        ended();
    }
}

void IntroVideo::close() {
    if (watchTask_ != 0) platform::core::EventQueue::main().cancel(watchTask_);
    watchTask_ = 0;
    finished_ = true;
    // The plane is held weakly and may already be gone.
    if (const auto plane = plane_.lock()) plane->attachNetStream(nullptr);
    plane_.reset();
    if (stream_ != nullptr) {
        stream_->removeEventListener(NetStatusEvent::NET_STATUS, statusListener_);
        stream_->close();
        stream_.reset();
    }
    connection_.reset();
}

}  // namespace app::shell
