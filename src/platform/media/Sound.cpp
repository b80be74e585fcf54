/*
 * Loads an MP3 file in the background and plays the decoded samples through the AudioEngine.
 * load() runs decode() as a job, whose result comes back to finishLoad(), which stores pcm_ and
 * announces completion or passes the reason to failLoad(). decode() uses nothing of the Sound
 * itself, so decodeAhead() can run it with no Sound at all. Until a load succeeds pcm_ is null and
 * play() returns null.
 */
#include "platform/media/Sound.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/DeferredReports.h"
#include "platform/core/EventQueue.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/FileStore.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/DecodedSounds.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {
namespace {

constexpr std::string_view FILE_SCHEME = "file://";

}  // namespace

Sound::Sound() = default;
Sound::Sound(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {}
Sound::~Sound() { close(); }

void Sound::load(const std::string& url) {
    // Drops a load still under way, so that its late result cannot replace this one's.
    close();
    pcm_.reset();
    failure_.clear();
    pendingLoad_ = core::BackgroundJobs::main().run<Mp3Decoder::Result>([url] { return decode(url); },
                                                                        [this, url](Mp3Decoder::Result decoded) {
                                                                            // Cleared before the listeners run: one of them may
                                                                            // call load() again, and its new id must not be
                                                                            // wiped out.
                                                                            pendingLoad_ = 0;
                                                                            finishLoad(url, std::move(decoded));
                                                                        });
}

Mp3Decoder::Result Sound::decode(const std::string& url) {
    Mp3Decoder::Result failed;
    if (!url.starts_with(FILE_SCHEME)) {
        failed.error = "not a file URL";
        return failed;
    }
    const std::filesystem::path path(url.substr(FILE_SCHEME.size()));
    if (!path.is_absolute()) {
        failed.error = "not an absolute path";
        return failed;
    }
    // The lambda does the reading and decoding, and reports an unreadable file as a result with an
    // error and no samples.
    return DecodedSounds::shared().obtain(path, [&path] {
        Mp3Decoder::Result unread;
        io::FileStore::FileError error;
        const std::optional<std::vector<std::uint8_t>> bytes =
            io::FileStore::readBytes(path, static_cast<std::uintmax_t>(MAX_FILE_BYTES), &error);
        if (!bytes) {
            unread.error = error.number == EFBIG ? "the file is larger than the limit" : error.message;
            return unread;
        }
        return Mp3Decoder::decode(*bytes);
    });
}

void Sound::decodeAhead(const std::string& url) {
    core::WorkerPool::shared().submitAhead([url] {
        // Ahead of need: a file that fails says why when it is loaded.
        const core::DeferredReports dropped;
        try {
            // The result is discarded here, but the call goes through the same DecodedSounds as a
            // later load().
            decode(url);
        } catch (...) {
        }
    });
}

void Sound::close() {
    // The callback holds a bare pointer to this sound, so it must not run after destruction. Only
    // a pending load is affected: pcm_ stays, and a loaded sound can still be played after
    // close().
    if (pendingLoad_ != 0) core::EventQueue::main().cancel(std::exchange(pendingLoad_, 0));
}

double Sound::length() const { return pcm_ ? pcm_->lengthMilliseconds() : 0; }

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform,
                                          std::optional<double> repeatFrom, std::shared_ptr<SoundChannel> reuse) {
    if (!pcm_) return nullptr;
    // A negative loop count is treated as 0, and a null transform as the default one.
    return AudioEngine::main().play(pcm_, startTime, loops < 0 ? 0 : loops, transform ? *transform : SoundTransform{},
                                    repeatFrom, std::move(reuse));
}

void Sound::finishLoad(const std::string& url, Mp3Decoder::Result decoded) {
    // A listener may drop the last reference to this sound while it is being told.
    const std::shared_ptr<Sound> keepAlive = weak_from_this().lock();
    if (!decoded.pcm) {
        failLoad(url, decoded.error);
        return;
    }
    // Stored before the event, so that a listener can call play() straight away.
    pcm_ = std::move(decoded.pcm);
    core::Event event(COMPLETE);
    dispatchEvent(event);
}

void Sound::failLoad(const std::string& url, const std::string& reason) {
    failure_ = reason;
    const std::string text = "Error #2032: Stream Error. URL: " + url + " (" + reason + ")";
    // With nobody listening for the error it is raised as an uncaught one instead of being lost.
    if (!hasEventListener(library::IOErrorEvent::IO_ERROR)) {
        core::UncaughtErrors::raise({core::UncaughtError::Kind::ErrorEvent, {}, std::nullopt, text});
        return;
    }
    library::IOErrorEvent event(library::IOErrorEvent::IO_ERROR, text);
    dispatchEvent(event);
}

}  // namespace platform::media
