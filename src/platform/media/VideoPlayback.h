#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ThreadStart.h"
#include "platform/media/Mp4Input.h"
#include "platform/media/PcmStream.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoSoundDecoder.h"

namespace platform::media {

class VideoFrame;

// One playback of a file: a worker thread opens it, then decodes a few
// pictures ahead into a small ring; the main thread takes them in order. Pictures the
// main thread is done with go back to the worker to be filled again, so steady
// playback allocates nothing. The ring's pictures are made by a thread of their own while
// the worker opens the file and decodes: a screen-sized picture's fresh memory costs as
// much as decoding one. The file's sound is decoded by a third thread, beside the
// pictures, from the same file, a bounded stretch ahead of where it is heard (a
// PcmStream). A playback whose threads cannot all start has failed (NoThread) from the
// outset and leaves none of them running.
class VideoPlayback {
public:
    static constexpr std::size_t RING_FRAMES = 4;

    // NoThread: the machine could not start the playback's threads.
    enum class Failure { None, NotFound, Invalid, Decoding, NoThread };

    struct Opened {
        bool ok = false;
        Failure failure = Failure::None;
        std::string reason;
        VideoDecoder::Info info;
        // With NoThread: how many of its threads the playback could start.
        core::ThreadStart::Shortfall threads;
    };

    // What the head of the ring holds.
    enum class Head { Frame, NotYet, End, Failed };

    VideoPlayback(std::filesystem::path path, std::int64_t maxFileBytes, int outputWidth, int outputHeight);
    ~VideoPlayback();
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    // The outcome of opening; nullopt while it is still open and `wait` is false.
    std::optional<Opened> opened(bool wait);
    // The head of the ring; with `wait`, never NotYet. `frame` is set for Frame.
    Head head(bool wait, std::shared_ptr<VideoFrame>& frame);
    // Drops the head (after head() answered Frame).
    void pop();
    // A picture the main thread no longer shows; reused when nobody else holds it.
    void giveBack(std::shared_ptr<VideoFrame> frame);
    // The reason of a Decoding failure.
    std::string failureReason();
    // The first damage the decoder met, once: when the picture it came with has been
    // popped, or when the ring has run dry at the end. So a run on exact frames tells it
    // at the same picture every time.
    std::optional<std::string> takeDamage();

    void setOutputSize(int width, int height);

    // The file's sound, once its first stretch is decoded or it is known there is none.
    struct Sound {
        // Null when the file has no sound that can be played.
        std::shared_ptr<PcmStream> stream;
        // With no stream: why the audio track gives none (empty: the file has no track).
        std::string problem;
    };
    // Nullopt while it is not known yet and `wait` is false.
    std::optional<Sound> sound(bool wait);
    // What went wrong with the sound, once each: its first damage (it plays on past it),
    // once the sound's reader has passed where it came; a failure that ended the sound
    // early, once the reader has played the sound out (`playedOut`). A reader that waits
    // for its frames has passed the same frames at the same clock time in every run.
    struct SoundTrouble {
        std::optional<std::string> damage;
        std::optional<std::string> failure;
    };
    SoundTrouble takeSoundTrouble(bool playedOut);

    // A test's way to make the sound's thread throw: called with the frames decoded so
    // far before each stretch (null: none).
    using SoundFault = void (*)(std::int64_t frames);
    static void setSoundFault(SoundFault fault);
    // The same for the two threads of the pictures: called with the thread's name
    // ("pictures" or "pictures ahead") and the pictures decoded so far, before each picture.
    using PictureFault = void (*)(const char* thread, std::size_t pictures);
    static void setPictureFault(PictureFault fault);

    // CPU time the worker thread has used, as of its last picture.
    std::chrono::nanoseconds workerCpuTime() const { return std::chrono::nanoseconds(workerCpu_.load()); }

private:
    // Stops and joins whichever threads have started.
    void stopThreads();
    // A thread could not start: stops those that did, and the video fails before anything
    // is decoded.
    void stopThreadsAndFail(const core::ThreadStart::Shortfall& threads);
    void run();
    void decodePictures();
    void makePicturesAhead();
    void makeSparePictures();
    // Whatever ended a thread of the pictures early ends the video as failed, for `reason`.
    void picturesFailed(const std::string& reason);
    void decodeSound();
    // The sound's decoding, from the file to the end of the track or the stop.
    void streamSound(std::shared_ptr<const Mp4Source> source);
    void soundSettled(Sound sound);
    // The sound ended early: `reason` is told as its failure, at the frame it reached.
    void soundFailed(const std::string& reason);

    const std::filesystem::path path_;
    const std::int64_t maxFileBytes_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Opened> opened_;
    std::deque<std::shared_ptr<VideoFrame>> ring_;
    std::vector<std::shared_ptr<VideoFrame>> spare_;
    bool finished_ = false;
    bool failed_ = false;
    std::string failureReason_;
    std::size_t picturesDecoded_ = 0;
    std::size_t picturesPopped_ = 0;
    std::optional<std::string> damage_;
    std::size_t damagedPicture_ = 0;  // the index of the picture the damage came with
    bool damageTaken_ = false;
    bool stopping_ = false;
    // The opened file, from the worker to the sound's thread; `fileOpened_` once the
    // worker has tried to open it, whether it could or not.
    std::shared_ptr<const Mp4Source> source_;
    bool fileOpened_ = false;
    std::optional<Sound> sound_;
    // Kept by the sound's thread: its stream, even before it is handed over.
    std::shared_ptr<PcmStream> soundStream_;
    struct Noted {
        std::string text;
        std::int64_t frame = 0;
        bool taken = false;
    };
    std::optional<Noted> soundDamage_;
    std::optional<Noted> soundFailure_;
    std::atomic<bool> stopSound_{false};
    int outputWidth_;
    int outputHeight_;
    std::atomic<std::int64_t> workerCpu_{0};
    std::jthread picturesAhead_;
    std::jthread soundWorker_;
    std::jthread worker_;
};

}  // namespace platform::media
