/*
 * Plays a video in ticks that the stream posts to the main event queue for itself. play() only
 * sets things up, and its outcome, failure included, is told from a tick. tick() carries the phase
 * from Opening through Playing to Idle, taking pictures from playback_ and showing those whose
 * time has come by core::Clock. The sound comes from the same playback_ and is handed to the
 * AudioEngine. Events go out once the state is settled, because a listener may call play() or
 * close() from inside one.
 */
#include "platform/media/NetStream.h"

#include <atomic>
#include <filesystem>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singletons.h"
#include "platform/core/ThreadStart.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/NetConnection.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoPlayback.h"

namespace platform::media {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] { NetStream::setExactFrames(true); });

constexpr std::string_view FILE_SCHEME = "file://";

// One setting for all streams, starting true. Each tick reads it afresh, so a change reaches a
// stream already playing at its next tick.
std::atomic<bool>& exactFramesSetting() {
    static std::atomic<bool> exact{true};
    return exact;
}

}  // namespace

NetStream::NetStream(std::shared_ptr<NetConnection> connection) : connection_(std::move(connection)) {
    // Made first, so that the engine outlives a stream that stops its sound at exit.
    AudioEngine::main();
}

NetStream::~NetStream() { close(); }

void NetStream::setExactFrames(bool exact) { exactFramesSetting() = exact; }
bool NetStream::exactFrames() { return exactFramesSetting(); }

void NetStream::play(const std::string& url) {
    close();
    url_ = url;
    phase_ = Phase::Opening;
    // Posted before the checks below, so that a refused url still gets a tick to report its error
    // from. Until then playback_ stays null, which is how tickOpening() recognises the refusal.
    scheduleTick();
    if (!connection_ || !connection_->connected()) return;  // told on the tick
    std::string path = url.starts_with(FILE_SCHEME) ? url.substr(FILE_SCHEME.size()) : url;
    if (!std::filesystem::path(path).is_absolute()) return;
    playback_ = std::make_unique<VideoPlayback>(std::move(path), MAX_FILE_BYTES, outputWidth_, outputHeight_);
}

void NetStream::close() {
    // The posted tick holds a bare pointer to this stream, so it must be cancelled before the
    // stream goes; the destructor relies on this too.
    if (pendingTick_ != 0) core::EventQueue::main().cancel(std::exchange(pendingTick_, 0));
    stopSound();
    playback_.reset();
    current_.reset();
    duration_.reset();
    phase_ = Phase::Idle;
}

double NetStream::time() const { return current_ ? static_cast<double>(current_->timeMilliseconds()) / 1000.0 : 0; }

std::optional<double> NetStream::duration() const { return duration_; }

bool NetStream::isPlaying() const { return phase_ != Phase::Idle; }

std::shared_ptr<const VideoFrame> NetStream::currentFrame() const { return current_; }

std::chrono::nanoseconds NetStream::decoderCpuTime() const {
    return playback_ ? playback_->workerCpuTime() : std::chrono::nanoseconds(0);
}

void NetStream::setOutputSize(int width, int height) {
    // The two sizes count only as a pair: 640 by 0 is stored as 0 by 0. They are kept for the next
    // play() as well as passed to a playback under way.
    outputWidth_ = width > 0 && height > 0 ? width : 0;
    outputHeight_ = width > 0 && height > 0 ? height : 0;
    if (playback_) playback_->setOutputSize(outputWidth_, outputHeight_);
}

void NetStream::soundTransform(const SoundTransform& transform) {
    soundTransform_ = transform;
    if (sound_) sound_->soundTransform(transform);
}

void NetStream::scheduleTick() {
    pendingTick_ = core::EventQueue::main().post([this] {
        // Cleared before tick() runs, so that a nonzero value afterwards can only mean a tick
        // posted during it, by a listener that called play().
        pendingTick_ = 0;
        tick();
    });
}

void NetStream::tick() {
    // A listener may drop the last reference to this stream while it is being told.
    const std::shared_ptr<NetStream> keepAlive = weak_from_this().lock();
    // Read once, so that the whole tick keeps to one mode even if the setting changes meanwhile.
    const bool exact = exactFrames();
    if (phase_ == Phase::Opening) tickOpening(exact);
    // Not an else: a stream that has just started goes on to its first playing step in the same
    // tick.
    if (phase_ == Phase::Playing) tickPlaying(exact);
    // A listener that called play() has already posted a tick; a second one would overwrite its id
    // and could no longer be cancelled.
    if (phase_ != Phase::Idle && pendingTick_ == 0) scheduleTick();
}

void NetStream::tickOpening(bool exact) {
    if (!connection_ || !connection_->connected()) {
        fail(NetStatusEvent::PLAY_FAILED, "the stream's connection is not connected");
        return;
    }
    if (!playback_) {
        fail(NetStatusEvent::PLAY_STREAM_NOT_FOUND, "not an absolute file path");
        return;
    }
    const std::optional<VideoPlayback::Opened> opened = playback_->opened(exact);
    // No answer yet: the phase stays Opening and the next tick asks again.
    if (!opened) return;
    if (!opened->ok) {
        if (opened->failure == VideoPlayback::Failure::NoThread) {
            // Not the file's fault but the machine's: the person running it hears of it.
            core::ThreadStart::tellShortfall("video", opened->threads, "a video that falls short is not played");
            fail(NetStatusEvent::PLAY_FAILED, opened->reason);
            return;
        }
        // NoThread was dealt with above, so whatever is not NotFound counts as a fault in the
        // file's contents.
        fail(opened->failure == VideoPlayback::Failure::NotFound ? NetStatusEvent::PLAY_STREAM_NOT_FOUND
                                                                 : NetStatusEvent::PLAY_FILE_STRUCTURE_INVALID,
             opened->reason);
        return;
    }
    // Playback starts with its first picture, so that the clock of the video and the
    // stage's agree from the first frame shown.
    std::shared_ptr<VideoFrame> first;
    const VideoPlayback::Head head = playback_->head(exact, first);
    if (head == VideoPlayback::Head::NotYet) return;
    // Covers a decoding failure as well as a video that ends without a single picture.
    if (head != VideoPlayback::Head::Frame) {
        fail(NetStatusEvent::PLAY_FILE_STRUCTURE_INVALID, playback_->failureReason());
        return;
    }
    // head() leaves the picture at the front of the queue, so it has to be taken off once it is
    // accepted.
    playback_->pop();
    show(std::move(first));
    frameInterval_ = opened->info.frameIntervalMilliseconds;
    if (opened->info.durationMilliseconds) duration_ = static_cast<double>(*opened->info.durationMilliseconds) / 1000.0;
    // The zero point for picture times. It is taken only now, so that time spent opening the file
    // does not count as playing time.
    startedAt_ = core::Clock::getTimer();
    phase_ = Phase::Playing;
    soundDue_ = true;
    startSound(exact, 0);
    reportSoundTrouble();
    report(NetStatusEvent::PLAY_START, NetStatusEvent::LEVEL_STATUS);
    // Checked again because a listener to the start event may have closed the stream or begun
    // another video.
    if (phase_ == Phase::Playing && client_ && client_->onMetaData) {
        VideoMetaData meta;
        meta.width = opened->info.width;
        meta.height = opened->info.height;
        meta.duration = duration_.value_or(-1);
        meta.frameRate = opened->info.frameRate;
        client_->onMetaData(meta);
    }
}

void NetStream::tickPlaying(bool exact) {
    // Measured once for the whole loop, so that each picture in this tick is judged against the
    // same moment. With pictures every 40 ms and elapsed at 90, the loop moves from the one at 0
    // to 40 and then 80; with exact frames it stops there, since 90 is below 80 + 40.
    const std::int64_t elapsed = core::Clock::getTimer() - startedAt_;
    startSound(exact, elapsed);
    reportSoundTrouble();
    for (;;) {
        // Pictures stand at least one interval apart, so a picture that cannot be due yet
        // is not waited for. Exact frames do not even look: one that happens to be ready
        // must not be shown in one run and not in another.
        if (exact && current_ && frameInterval_ > 0 && elapsed < current_->timeMilliseconds() + frameInterval_) {
            return;
        }
        std::shared_ptr<VideoFrame> next;
        const VideoPlayback::Head head = playback_->head(exact, next);
        if (head == VideoPlayback::Head::NotYet) return;
        if (head == VideoPlayback::Head::Frame) {
            // Not due yet: it is left in the queue for a later tick.
            if (next->timeMilliseconds() > elapsed) return;
            playback_->pop();
            show(std::move(next));
            // Goes on to the next picture, so that after a delay the stream catches up to the
            // newest one due within one tick.
            continue;
        }
        if (head == VideoPlayback::Head::Failed) {
            fail(NetStatusEvent::PLAY_FAILED, playback_->failureReason());
            return;
        }
        // The last picture stands for one frame interval, then the stream has played out;
        // the picture stays on the plane until the stream is closed.
        const std::int64_t end = (current_ ? current_->timeMilliseconds() : 0) + frameInterval_;
        // A last picture at 4960 ms with an interval of 40 keeps the stream playing until 5000 ms.
        if (elapsed < end) return;
        // Damage can only be asked for while playback_ exists, so this comes before the reset.
        reportDamage();
        stopSound();
        playback_.reset();
        phase_ = Phase::Idle;
        report(NetStatusEvent::PLAY_STOP, NetStatusEvent::LEVEL_STATUS);
        return;
    }
}

void NetStream::show(std::shared_ptr<VideoFrame> frame) {
    std::shared_ptr<VideoFrame> previous = std::exchange(current_, std::move(frame));
    // The picture replaced goes back to the playback that made it; for the first picture of a
    // video there is none and null is passed.
    if (playback_) playback_->giveBack(std::move(previous));
    reportDamage();
}

void NetStream::reportDamage() {
    if (!playback_) return;
    if (const std::optional<std::string> damage = playback_->takeDamage()) {
        core::ErrorHook::report("video " + url_ + " is damaged: " + *damage);
    }
}

void NetStream::startSound(bool exact, std::int64_t elapsed) {
    if (!soundDue_ || !playback_) return;
    const std::optional<VideoPlayback::Sound> sound = playback_->sound(exact);
    // Not ready yet: soundDue_ stays set, and the next tick tries again with a later elapsed time,
    // so a late sound starts further in.
    if (!sound) return;
    // Cleared once there is an answer, good or bad, so that a problem is reported once and the
    // sound is not started twice.
    soundDue_ = false;
    if (!sound->problem.empty())
        core::ErrorHook::report("the sound of video " + url_ + " cannot be played: " + sound->problem);
    if (sound->stream) {
        sound_ = AudioEngine::main().playStream(sound->stream, static_cast<double>(elapsed), soundTransform_, exact);
    }
}

void NetStream::reportSoundTrouble() {
    if (!playback_ || !sound_) return;
    // The stream stops its sound only as it lets it go: an ended channel played out.
    const VideoPlayback::SoundTrouble trouble = playback_->takeSoundTrouble(sound_->hasEnded());
    if (trouble.damage) core::ErrorHook::report("the sound of video " + url_ + " is damaged: " + *trouble.damage);
    if (trouble.failure)
        core::ErrorHook::report("the sound of video " + url_ + " cannot be played: " + *trouble.failure);
}

void NetStream::stopSound() {
    // Also cancels a sound that has not started yet, so that no later tick can start it.
    soundDue_ = false;
    if (sound_) sound_->stop();
    sound_.reset();
}

// Tears down much as close() does, but keeps duration_. The error event goes last, when the stream
// is already Idle, so that a listener can call play() at once without its new playback being torn
// down here.
void NetStream::fail(const char* code, const std::string& reason) {
    reportDamage();
    core::ErrorHook::report("video " + url_ + " cannot be played: " + reason);
    stopSound();
    playback_.reset();
    current_.reset();
    phase_ = Phase::Idle;
    report(code, NetStatusEvent::LEVEL_ERROR);
}

void NetStream::report(const char* code, const char* level) {
    NetStatusEvent event(code, level);
    dispatchEvent(event);
}

}  // namespace platform::media
