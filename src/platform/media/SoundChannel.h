#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/media/Mixer.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

class AudioEngine;

// One play of a sound on one voice of the mixer. Dispatches "soundComplete" once, on the
// main thread, when it has played to its end by itself; never after stop(). Once ended
// (stopped or played out) the engine may arm it again for a new play, with its listeners
// kept, so that a sound played over and over makes no new channel each time.
class SoundChannel : public core::EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    // Only the engine makes channels.
    class Key {
        friend class AudioEngine;
        Key() = default;
    };
    // endFrame: where the play stands once it has ended (the end of the sound).
    SoundChannel(Key, AudioEngine& engine, Mixer::VoiceId voice, std::int64_t startFrame, std::int64_t endFrame,
                 const SoundTransform& transform);

    // Milliseconds into the sound: where the play is now, wrapping back to the start
    // position at each repeat; where it was when stopped or when it ended.
    double position() const;
    void stop();
    const SoundTransform& soundTransform() const { return transform_; }
    // Takes effect at once (ramped over a few milliseconds by the mixer).
    void soundTransform(const SoundTransform& transform);

    // Stopped, or played to its end and told so.
    bool hasEnded() const { return stopped_ || over_; }

    // The engine's side: the voice played to its end; dispatches "soundComplete" unless
    // the channel was stopped since, or armed again for another voice.
    void voiceFinished(Mixer::VoiceId voice);
    // The engine's side: a new play on `voice`, as if newly made.
    void arm(Key, Mixer::VoiceId voice, std::int64_t startFrame, std::int64_t endFrame,
             const SoundTransform& transform);
    Mixer::VoiceId voice() const { return voice_; }
    AudioEngine& engine() const { return engine_; }

private:
    AudioEngine& engine_;
    Mixer::VoiceId voice_;
    // Where a stopped play stood.
    std::int64_t stoppedFrame_;
    std::int64_t endFrame_;
    SoundTransform transform_;
    bool stopped_ = false;
    bool over_ = false;
};

}  // namespace platform::media
