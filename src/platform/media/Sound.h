#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

class PcmData;
class SoundChannel;

// A sound that can be played on channels: loaded from an MP3 file, or ready at once
// (audio compiled into the program).
//
// load() reads and decodes on a worker thread (see core::BackgroundJobs); the result comes
// at a later tick, never inside the call: then "complete", or
// "ioError" (a library::IOErrorEvent with the runtime's text) when the file cannot be
// read or is no MP3. close() or the sound's end before that cancels it: no event comes.
// A second load() while one is in progress replaces it: only the last one completes.
// A sound held by a shared_ptr stays alive until its load event has been dispatched,
// so a listener may release it.
class Sound : public core::EventDispatcher, public std::enable_shared_from_this<Sound> {
public:
    static constexpr const char* COMPLETE = "complete";
    // Larger files are refused with an I/O error.
    static constexpr std::int64_t MAX_FILE_BYTES = 64LL * 1024 * 1024;

    Sound();
    // A ready sound.
    explicit Sound(std::shared_ptr<const PcmData> pcm);
    ~Sound() override;

    // url: "file://" + an absolute path.
    void load(const std::string& url);
    // Starts decoding the file on a worker ahead of its load, which then finds it decoded
    // (see DecodedSounds); nothing is reported or dispatched.
    static void decodeAhead(const std::string& url);
    // Stops a load in progress; nothing when there is none.
    void close();
    bool isLoaded() const { return pcm_ != nullptr; }
    // Milliseconds of audio (0 while loading or after a failed load).
    double length() const;
    // The audio itself; null while loading or after a failed load.
    const std::shared_ptr<const PcmData>& pcm() const { return pcm_; }
    // Why the last load failed ("not an MP3 stream: ...", "Permission denied"); empty
    // unless it failed.
    const std::string& failure() const { return failure_; }

    // Plays from startTime ms with `loops` repeats (negative: 0) from repeatFrom ms, or
    // from startTime when not given. Null when no channel is free or there is nothing to
    // play. A channel of an earlier play that has ended and that only the caller holds may
    // be given back as `reuse`: the play goes on it, listeners and all.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0, const SoundTransform* transform = nullptr,
                                       std::optional<double> repeatFrom = std::nullopt,
                                       std::shared_ptr<SoundChannel> reuse = nullptr);

private:
    // Runs on a worker: touches nothing but the file and what it returns.
    static Mp3Decoder::Result decode(const std::string& url);
    void finishLoad(const std::string& url, Mp3Decoder::Result decoded);
    void failLoad(const std::string& url, const std::string& reason);

    std::shared_ptr<const PcmData> pcm_;
    std::string failure_;
    std::uint64_t pendingLoad_ = 0;
};

}  // namespace platform::media
