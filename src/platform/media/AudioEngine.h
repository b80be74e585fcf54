#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

class PcmData;
class PcmStream;
class SoundChannel;

// The program's sound output: one mixer, what drives it and the channels that wait for
// their completion. An audio device pulls the mixer from its own thread (the window
// host); without one the host's clock drives it: every tick renders the audio due since
// the last, into nothing or into a test's buffer, so a headless run hears the same
// sounds at the same frames every time.
class AudioEngine {
public:
    static AudioEngine& main();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    Mixer& mixer() { return mixer_; }

    // Starts a run afresh: every voice silenced, completions not yet delivered dropped,
    // the clock-driven render back at 0 ms, no capture, clock-driven.
    void reset();

    // A play of pcm from startMilliseconds (below 0 or not finite: 0; at or past the end:
    // nothing to play) with `loops` repeats from repeatFromMilliseconds (read the same
    // way; startMilliseconds when not given). Null when no voice is free or there is
    // nothing to play; the first play refused for want of a voice is reported, and again
    // only once half the voices have been free since.
    // `reuse`, a channel that has ended and that nobody but the caller holds, is armed for
    // the play instead of a new one being made.
    std::shared_ptr<SoundChannel> play(std::shared_ptr<const PcmData> pcm, double startMilliseconds, int loops,
                                       const SoundTransform& transform,
                                       std::optional<double> repeatFromMilliseconds = std::nullopt,
                                       std::shared_ptr<SoundChannel> reuse = nullptr);

    // A play of a sound decoded as it plays, from startMilliseconds to its end, once; its
    // reader waits for the frames (see PcmStream) when `exact` and the clock drives the
    // mixer. Null when no voice is free (reported as for play()).
    std::shared_ptr<SoundChannel> playStream(std::shared_ptr<PcmStream> stream, double startMilliseconds,
                                             const SoundTransform& transform, bool exact);

    // The host's clock is now at `milliseconds`: renders the audio due since the last
    // call, unless a device drives the mixer.
    void advanceTo(std::int64_t milliseconds);
    // Where clock-driven audio goes: nowhere (null), or appended to the buffer
    // (interleaved stereo floats).
    void captureInto(std::vector<float>* buffer);
    // An audio device pulls the mixer from now on (true) or no longer (false).
    void setDeviceDriven(bool deviceDriven);
    bool deviceDriven() const { return deviceDriven_; }

    // Main thread, at the start of a tick: posts "soundComplete" of every channel whose
    // voice played to its end, to be dispatched with the tick's other due results.
    void deliverCompletions();

    // The platform's playback mode ("ambient": the game's sound mixes with other
    // programs' and follows the system's silent switch). Kept for the host; the desktop
    // has no such switch.
    void setPlaybackMode(const std::string& mode) { playbackMode_ = mode; }
    const std::string& playbackMode() const { return playbackMode_; }

    // The channel's side.
    void forget(const SoundChannel& channel);

private:
    struct Completion {
        std::shared_ptr<SoundChannel> channel;
        Mixer::VoiceId voice;
    };

    void reportShortage();
    // The queued task of a tick's completions: each told in the order its voice ended.
    void dispatchCompletions();

    Mixer mixer_;
    std::vector<std::shared_ptr<SoundChannel>> playing_;
    std::vector<Mixer::VoiceId> finished_;
    // Completions waiting for their task; kept between ticks so that telling them
    // allocates nothing.
    std::vector<Completion> completions_;
    std::vector<Completion> telling_;
    // The queued task that will tell them, if any.
    std::optional<std::uint64_t> completionsTask_;
    std::vector<float>* capture_ = nullptr;
    std::vector<float> scratch_;
    std::int64_t renderedFrames_ = 0;
    std::int64_t clockStartMilliseconds_ = -1;
    bool deviceDriven_ = false;
    // A refused play was reported and the voices have not drained since.
    bool shortageReported_ = false;
    std::string playbackMode_;
};

}  // namespace platform::media
