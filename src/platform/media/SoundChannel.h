#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/media/Mixer.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

class AudioEngine;

// One play of a sound on one voice of the mixer. Dispatches "soundComplete" once, on the
// main thread, when it has played to its end by itself; never after stop().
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

    // The engine's side: the voice played to its end; dispatches "soundComplete" unless
    // the channel was stopped since.
    void voiceFinished();
    Mixer::VoiceId voice() const { return voice_; }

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
