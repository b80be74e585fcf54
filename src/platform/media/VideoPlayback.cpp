/*
 * Plays a video by passing data between three threads under one mutex and one condition variable.
 * The worker opens the file, hands the source to the sound's thread and publishes the outcome,
 * then fills the ring until it is full, ended or failed; another thread stocks spare pictures for
 * it. The sound's thread publishes its stream with the first samples and goes on writing to it.
 * The caller reads the head of the ring, pops it and gives the picture back, which closes the
 * circle. Decoding and allocation of pictures run outside the lock.
 */
#include "platform/media/VideoPlayback.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <iterator>
#include <new>
#include <utility>

#include "platform/core/Singletons.h"
#include "platform/core/ThreadStart.h"
#include "platform/media/VideoFrame.h"

namespace platform::media {
namespace {
// One hook for the whole process, so it reaches every playback. It is atomic because the sound's
// thread loads it before each stretch while another thread may store it; null means no call.
std::atomic<VideoPlayback::SoundFault>& soundFault() {
    static std::atomic<VideoPlayback::SoundFault> fault{nullptr};
    return fault;
}

std::atomic<VideoPlayback::PictureFault>& pictureFault() {
    static std::atomic<VideoPlayback::PictureFault> fault{nullptr};
    return fault;
}

// Why a thread ended with `error` in flight, in the words the video's failure is told with.
std::string reasonOf(const std::exception_ptr& error) {
    // Rethrowing is how the type behind an exception_ptr is found. The bad_alloc handler must
    // stand before the one for std::exception, its base, which would otherwise catch it.
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
        return "the decoding stopped for an unknown reason";
    }
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    VideoPlayback::setSoundFault(nullptr);
    VideoPlayback::setPictureFault(nullptr);
});

// Counts only the time the calling thread has spent on a CPU, so waits for room in the ring add
// nothing. 2 s and 5 ns give 2000000005; a clock that cannot be read gives 0.
std::int64_t threadCpuNanoseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}
}  // namespace

// The threads start in the body, when every member they use has been constructed. A failed start
// does not throw out of here: the object stays usable and answers opened() with NoThread.
VideoPlayback::VideoPlayback(std::filesystem::path path, std::int64_t maxFileBytes, int outputWidth, int outputHeight)
    : path_(std::move(path)), maxFileBytes_(maxFileBytes), outputWidth_(outputWidth), outputHeight_(outputHeight) {
    try {
        picturesAhead_ = core::ThreadStart::start([this] { makePicturesAhead(); });
        soundWorker_ = core::ThreadStart::start([this] { decodeSound(); });
        worker_ = core::ThreadStart::start([this] { run(); });
    } catch (...) {
        // Out of threads: the threads that started would wait for the others for ever.
        const std::jthread* threads[] = {&picturesAhead_, &soundWorker_, &worker_};
        // A thread that never started is not joinable. If the second start throws, only
        // picturesAhead_ is joinable and the shortfall says 1 of 3. The count must come before the
        // join, after which none is joinable.
        const auto started = std::count_if(std::begin(threads), std::end(threads),
                                           [](const std::jthread* thread) { return thread->joinable(); });
        stopThreadsAndFail(
            {static_cast<int>(started), static_cast<int>(std::size(threads)), reasonOf(std::current_exception())});
    }
}

VideoPlayback::~VideoPlayback() { stopThreads(); }

// May run twice, first for a failed start and then from the destructor: joined threads are
// skipped. The joins happen without the lock, since the threads need it to finish.
void VideoPlayback::stopThreads() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that a thread between testing its condition and going to sleep
        // cannot miss the change.
        stopping_ = true;
    }
    // Must be set before the stream is woken: the sound's thread reads this flag, not stopping_,
    // once it is decoding.
    stopSound_ = true;
    changed_.notify_all();
    {
        // The sound's thread may sleep on a full stream.
        std::lock_guard lock(mutex_);
        // Reached through sound_, which the mutex guards; soundStream_ belongs to the sound's
        // thread. Nothing is missed by that, as a stream is published in sound_ before its first
        // write.
        if (sound_ && sound_->stream) sound_->stream->wake();
    }
    for (std::jthread* thread : {&worker_, &soundWorker_, &picturesAhead_}) {
        if (thread->joinable()) thread->join();
    }
}

void VideoPlayback::stopThreadsAndFail(const core::ThreadStart::Shortfall& threads) {
    stopThreads();
    // Whatever the stopped threads left, the video has failed as a whole, with no sound.
    std::lock_guard lock(mutex_);
    Opened outcome;
    outcome.failure = Failure::NoThread;
    outcome.reason = threads.text();
    outcome.threads = threads;
    opened_ = outcome;
    // head() prefers a picture in the ring to a failure, so a picture left here would still be
    // shown.
    ring_.clear();
    failed_ = true;
    failureReason_ = outcome.reason;
    // An empty but settled sound: a caller waiting in sound() gets an answer instead of sleeping
    // for ever.
    sound_ = Sound{};
}

void VideoPlayback::makePicturesAhead() {
    try {
        makeSparePictures();
    } catch (...) {
        picturesFailed(reasonOf(std::current_exception()));
    }
}

// Makes up to RING_FRAMES pictures, reading the size afresh for each so that a change of output
// size is followed. Sides are capped: 10000 x 2000 gives pictures of 8192 x 2000. The costly part,
// allocating and populating, runs between the two locked sections, so the worker is not held up.
void VideoPlayback::makeSparePictures() {
    for (std::size_t made = 0; made < RING_FRAMES; ++made) {
        int width = 0;
        int height = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || finished_ || failed_) return;
            // As the decoder holds them.
            width = std::min(outputWidth_, VideoDecoder::MAX_SIDE);
            height = std::min(outputHeight_, VideoDecoder::MAX_SIDE);
        }
        // The picture's own size is known once the file is open: the worker makes those.
        if (width <= 0 || height <= 0) return;
        if (const PictureFault fault = pictureFault().load()) fault("pictures ahead", made);
        auto picture = std::make_shared<VideoFrame>(width, height, 0);
        picture->populate();
        std::lock_guard lock(mutex_);
        // Pictures given back land in the same store and may have filled it meanwhile; then this
        // one is freed.
        if (spare_.size() < RING_FRAMES) spare_.push_back(std::move(picture));
    }
}

void VideoPlayback::setPictureFault(PictureFault fault) { pictureFault().store(fault); }

// No exception may leave a thread's function, as that would terminate the process. Setting
// fileOpened_ again at the end matters when opening threw: the sound's thread waits for that flag.
void VideoPlayback::run() {
    try {
        decodePictures();
    } catch (...) {
        picturesFailed(reasonOf(std::current_exception()));
    }
    // The sound's thread is let go, however the pictures ended.
    {
        std::lock_guard lock(mutex_);
        fileOpened_ = true;
    }
    changed_.notify_all();
}

// Called from either thread of the pictures. The first failure keeps its reason, and an end
// already reached stays an end. Pictures already in the ring can still be taken, because head()
// looks there first.
void VideoPlayback::picturesFailed(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        // Without an outcome, a caller waiting in opened() would never wake.
        if (!opened_) {
            Opened outcome;
            outcome.failure = Failure::Invalid;
            outcome.reason = reason;
            opened_ = outcome;
        }
        if (!finished_ && !failed_) {
            failed_ = true;
            failureReason_ = reason;
        }
    }
    changed_.notify_all();
}

void VideoPlayback::decodePictures() {
    // The file is read as it plays, never whole: a long video holds what a short one does.
    std::string openError;
    bool tooLarge = false;
    std::shared_ptr<const Mp4Source> source =
        Mp4Source::openFile(path_, static_cast<std::uintmax_t>(maxFileBytes_), openError, tooLarge);
    {
        std::lock_guard lock(mutex_);
        // A copy, because the worker still needs its own pointer for the decoder. It is null when
        // opening failed, and fileOpened_ is set all the same so that the sound can settle as
        // none.
        source_ = source;
        fileOpened_ = true;
    }
    changed_.notify_all();
    Opened outcome;
    std::unique_ptr<VideoDecoder> decoder;
    if (!source) {
        outcome.failure = Failure::NotFound;
        outcome.reason = tooLarge ? "the file is larger than the limit" : openError;
    } else {
        decoder = VideoDecoder::open(std::move(source), outcome.reason);
        if (decoder) {
            outcome.ok = true;
            outcome.info = decoder->info();
        } else {
            outcome.failure = Failure::Invalid;
        }
    }
    {
        std::lock_guard lock(mutex_);
        // The pictures made ahead may have failed first.
        if (opened_) return;
        opened_ = outcome;
    }
    changed_.notify_all();
    if (!decoder) return;

    for (;;) {
        std::shared_ptr<VideoFrame> frame;
        int width = 0;
        int height = 0;
        {
            std::unique_lock lock(mutex_);
            // Only this thread adds to the ring, so room seen here is still there after decoding.
            // With 4 pictures waiting the worker sleeps until pop() leaves 3.
            changed_.wait(lock, [this] { return stopping_ || failed_ || ring_.size() < RING_FRAMES; });
            if (stopping_ || failed_) return;
            if (!spare_.empty()) {
                frame = std::move(spare_.back());
                spare_.pop_back();
            }
            // Read for each picture: a new output size takes effect from the next one decoded,
            // while those in the ring keep theirs.
            width = outputWidth_;
            height = outputHeight_;
        }
        // The count is read without the lock because this thread alone changes it.
        if (const PictureFault fault = pictureFault().load()) fault("pictures", picturesDecoded_);
        std::string reason;
        const VideoDecoder::Step step = decoder->next(frame, width, height, reason);
        workerCpu_.store(threadCpuNanoseconds());
        {
            std::lock_guard lock(mutex_);
            // Noted under the same lock that adds the picture, so whoever sees the picture can
            // find its damage. The index is taken before the count goes up: damage met with the
            // third picture gets 2.
            if (!damage_ && !decoder->damage().empty()) {
                damage_ = decoder->damage();
                damagedPicture_ = picturesDecoded_;
            }
            if (step == VideoDecoder::Step::Frame) {
                ring_.push_back(std::move(frame));
                ++picturesDecoded_;
            } else if (step == VideoDecoder::Step::End) {
                finished_ = true;
            } else if (!failed_) {
                // The thread making pictures ahead may have failed during this decoding; its
                // reason then stands.
                failed_ = true;
                failureReason_ = reason;
            }
        }
        changed_.notify_all();
        if (step != VideoDecoder::Step::Frame) return;
    }
}

void VideoPlayback::setSoundFault(SoundFault fault) { soundFault().store(fault); }

void VideoPlayback::decodeSound() {
    std::shared_ptr<const Mp4Source> source;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || fileOpened_; });
        if (stopping_) return;
        // Moved out, so that the playback does not keep the file's source alive after the decoders
        // are done with it.
        source = std::move(source_);
    }
    // Whatever ends the decoding, the video plays on: silent from there, and told so.
    try {
        streamSound(std::move(source));
    } catch (const std::bad_alloc&) {
        soundFailed("out of memory");
    } catch (const std::exception& error) {
        soundFailed(error.what());
    } catch (...) {
        soundFailed("the decoding stopped for an unknown reason");
    }
    // A reader that waits for frames is let go, however the decoding ended.
    if (soundStream_) soundStream_->end();
}

// Settles the sound exactly once on its way: with a stream at the first samples, or without one
// when the file, the track or the decoding gives none. An exception before that is settled by
// soundFailed().
void VideoPlayback::streamSound(std::shared_ptr<const Mp4Source> source) {
    if (!source) {
        // Neither stream nor problem: the failure to open the file is already told by opened().
        soundSettled({});
        return;
    }
    VideoSoundDecoder decoder(std::move(source));
    std::string problem;
    if (!decoder.open(problem)) {
        soundSettled({nullptr, problem});
        return;
    }
    std::vector<std::int16_t> samples;
    std::size_t damageSeen = 0;
    for (;;) {
        if (stopSound_) return;
        const std::int64_t frames = soundStream_ ? soundStream_->written() : 0;
        if (const SoundFault fault = soundFault().load()) fault(frames);
        const VideoSoundDecoder::Step step = decoder.decodeSome(samples);
        // Told before the frames it came with are written, so that whoever has seen them
        // has seen it.
        if (!decoder.damage().empty() && damageSeen == 0) {
            damageSeen = 1;
            std::lock_guard lock(mutex_);
            soundDamage_ = Noted{decoder.damage(), decoder.damageFrame()};
        }
        // The channel count is known only once a frame has been converted, so the stream waits for
        // the first samples. It is published before the write, since a write to a full stream
        // waits for a reader, who needs the stream to make room.
        if (!soundStream_ && !samples.empty()) {
            soundStream_ = std::make_shared<PcmStream>(decoder.channels());
            soundSettled({soundStream_, {}});
        }
        if (soundStream_ && !soundStream_->write(samples, stopSound_)) return;
        if (step == VideoSoundDecoder::Step::More) continue;
        if (step == VideoSoundDecoder::Step::TooLong) {
            // A track that said nothing of its length: what came plays, the rest is refused.
            if (!soundStream_) {
                soundSettled({nullptr, VideoSoundDecoder::TOO_LONG});
                return;
            }
            soundFailed(VideoSoundDecoder::TOO_LONG);
            return;
        }
        break;
    }
    // The track ended without a single sample. The decoder's damage, if there was some, explains
    // that better than the general words.
    if (!soundStream_) {
        soundSettled({nullptr, decoder.damage().empty() ? "no sound could be decoded" : decoder.damage()});
    }
}

void VideoPlayback::soundSettled(Sound sound) {
    {
        std::lock_guard lock(mutex_);
        sound_ = std::move(sound);
    }
    changed_.notify_all();
}

// Before the sound is settled, the reason becomes the problem of a sound without a stream.
// Afterwards it is kept beside the stream and told by takeSoundTrouble(), so the frames already
// written are still heard.
void VideoPlayback::soundFailed(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        if (!sound_) {
            sound_ = Sound{nullptr, reason};
        } else if (soundStream_) {
            soundFailure_ = Noted{reason, soundStream_->written()};
        }
    }
    changed_.notify_all();
}

std::optional<VideoPlayback::Sound> VideoPlayback::sound(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return sound_.has_value(); });
    return sound_;
}

// Damage at frame 48000 is told once the read position is 48001 or more, or when the sound has
// played out, which covers damage noted after the last frame. Without a stream nothing is told
// here; Sound::problem holds the reason.
VideoPlayback::SoundTrouble VideoPlayback::takeSoundTrouble(bool playedOut) {
    SoundTrouble trouble;
    std::lock_guard lock(mutex_);
    if (!sound_ || !sound_->stream) return trouble;
    const std::int64_t heard = sound_->stream->readPosition();
    if (soundDamage_ && !soundDamage_->taken && (playedOut || soundDamage_->frame < heard)) {
        soundDamage_->taken = true;
        trouble.damage = soundDamage_->text;
    }
    if (soundFailure_ && !soundFailure_->taken && playedOut) {
        soundFailure_->taken = true;
        trouble.failure = soundFailure_->text;
    }
    return trouble;
}

std::optional<VideoPlayback::Opened> VideoPlayback::opened(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return opened_.has_value(); });
    return opened_;
}

// The ring is asked before the flags, so pictures decoded ahead of an end or a failure are still
// delivered. The picture stays in the ring, and shared with it, until pop().
VideoPlayback::Head VideoPlayback::head(bool wait, std::shared_ptr<VideoFrame>& frame) {
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return !ring_.empty() || finished_ || failed_; });
    if (!ring_.empty()) {
        frame = ring_.front();
        return Head::Frame;
    }
    if (failed_) return Head::Failed;
    if (finished_) return Head::End;
    return Head::NotYet;
}

void VideoPlayback::pop() {
    {
        std::lock_guard lock(mutex_);
        // An empty ring is not counted, because takeDamage() compares the count with picture
        // indexes.
        if (!ring_.empty()) {
            ring_.pop_front();
            ++picturesPopped_;
        }
    }
    changed_.notify_all();
}

// The argument must be the last owner: pop the picture first and move the pointer in. A copy kept
// by the caller makes the count 2, and the picture is not reused, as the worker would overwrite
// what is still shown. Nobody is notified, since the worker waits for room in the ring and not for
// spares.
void VideoPlayback::giveBack(std::shared_ptr<VideoFrame> frame) {
    if (!frame || frame.use_count() != 1) return;
    std::lock_guard lock(mutex_);
    if (spare_.size() < RING_FRAMES) spare_.push_back(std::move(frame));
}

std::string VideoPlayback::failureReason() {
    std::lock_guard lock(mutex_);
    return failureReason_;
}

std::optional<std::string> VideoPlayback::takeDamage() {
    std::lock_guard lock(mutex_);
    // Damage with index 2 is reached at the third pop. Damage met while finding the end after 10
    // pictures has index 10, which 10 pops never exceed; the empty ring with the end or failure
    // flag covers it.
    const bool reached = picturesPopped_ > damagedPicture_ || (ring_.empty() && (finished_ || failed_));
    if (!damage_ || damageTaken_ || !reached) return std::nullopt;
    damageTaken_ = true;
    return damage_;
}

void VideoPlayback::setOutputSize(int width, int height) {
    std::lock_guard lock(mutex_);
    outputWidth_ = width;
    outputHeight_ = height;
}

}  // namespace platform::media
