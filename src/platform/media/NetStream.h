#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/core/EventDispatcher.h"
#include "platform/media/NetStreamClient.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

class NetConnection;
class SoundChannel;
class VideoFrame;
class VideoPlayback;

// A local video stream. play() opens and decodes the file on a worker thread, a few
// frames ahead; the picture shown follows the program's clock from the tick playback
// started. Status comes as "netStatus" events (NetStatusEvent), always on a later tick
// than the call that caused it: "NetStream.Play.Start" when the first picture is ready,
// "NetStream.Play.Stop" once the last frame's time is over; a file that cannot be
// opened or decoded gives an error status and the stream ends (no Stop follows); so does
// a machine that cannot start the playback's threads ("NetStream.Play.Failed"; nothing is
// wrong with the file, and the first such video of a run is told as a notice).
//
// With exact frames on (the default, and the headless host's), the frame shown at a
// clock time is the same in every run: a tick waits for the worker when it is behind.
// With it off (the window host), a tick never waits: it shows the newest frame due.
//
// The video's sound plays on a channel of the program's mixer from the first picture on,
// at the place in the sound that the pictures have reached, through the stream's sound
// transform; it ends with the stream (its stop, a failure, close() or another play()).
// The sound is decoded as it plays, a few seconds ahead. With exact frames the first
// picture waits for the sound's first stretch and the sound is heard as it is decoded,
// the mix waiting for it where it must, so that it starts with the picture and sounds the
// same in every run; without, a sound decoded late joins the pictures where they are.
// Damage in the sound is told once it has been heard, once; a sound whose decoding fails
// on the way goes silent there and says so.
class NetStream : public core::EventDispatcher, public std::enable_shared_from_this<NetStream> {
public:
    // Files larger than this are refused as not found.
    static constexpr std::int64_t MAX_FILE_BYTES = 256LL * 1024 * 1024;

    explicit NetStream(std::shared_ptr<NetConnection> connection);
    ~NetStream() override;
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // url: "file://" + an absolute path, or an absolute path. Stops what played before.
    void play(const std::string& url);
    // Stops playback and the worker; no further events. The picture goes.
    void close();

    void setClient(std::shared_ptr<NetStreamClient> client) { client_ = std::move(client); }
    const std::shared_ptr<NetStreamClient>& client() const { return client_; }

    // Seconds of the picture shown since playback started.
    double time() const;
    // Seconds, once the file is open and says so.
    std::optional<double> duration() const;
    bool isPlaying() const;

    // The picture due now (null before the first one and after the end of the stream).
    std::shared_ptr<const VideoFrame> currentFrame() const;
    // Asks the worker for pictures of this size from now on (0: the video's own size).
    void setOutputSize(int width, int height);

    // The volume and pan of the video's sound; a change takes effect at once.
    const SoundTransform& soundTransform() const { return soundTransform_; }
    void soundTransform(const SoundTransform& transform);

    // CPU time the thread decoding the stream has used so far; 0 when none decodes (before
    // play, after the end).
    std::chrono::nanoseconds decoderCpuTime() const;

    static void setExactFrames(bool exact);
    static bool exactFrames();

private:
    enum class Phase { Idle, Opening, Playing };

    void scheduleTick();
    void tick();
    void tickOpening(bool exact);
    void tickPlaying(bool exact);
    // Ends playback (the picture goes) and tells the error, as a detail unless asked.
    void fail(const char* code, const std::string& reason);
    void report(const char* code, const char* level);
    // Shows a picture the playback handed over; damage it came with is reported.
    void show(std::shared_ptr<VideoFrame> frame);
    // The playback's first damage, once it has been reached: the picture keeps playing,
    // the damage goes to the error hook (once a video).
    void reportDamage();
    // Starts the sound, once it is decoded, where the pictures are `elapsed` ms in.
    void startSound(bool exact, std::int64_t elapsed);
    // Tells what went wrong with the sound as far as it has been heard.
    void reportSoundTrouble();
    void stopSound();

    std::shared_ptr<NetConnection> connection_;
    std::shared_ptr<NetStreamClient> client_;
    std::unique_ptr<VideoPlayback> playback_;
    std::uint64_t pendingTick_ = 0;
    Phase phase_ = Phase::Idle;
    std::string url_;
    std::int64_t startedAt_ = 0;
    std::int64_t frameInterval_ = 0;
    std::optional<double> duration_;
    std::shared_ptr<VideoFrame> current_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    SoundTransform soundTransform_;
    std::shared_ptr<SoundChannel> sound_;
    // Playback has started and the sound has not been looked at yet.
    bool soundDue_ = false;
};

}  // namespace platform::media
