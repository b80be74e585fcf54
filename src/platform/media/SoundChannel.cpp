#include "platform/media/SoundChannel.h"

#include "platform/media/AudioEngine.h"

namespace platform::media {

SoundChannel::SoundChannel(Key, AudioEngine& engine, Mixer::VoiceId voice, std::int64_t startFrame,
                           const SoundTransform& transform)
    : engine_(engine), voice_(voice), lastFrame_(startFrame), transform_(transform) {}

double SoundChannel::position() const { return 0; }
void SoundChannel::stop() {}
void SoundChannel::soundTransform(const SoundTransform& transform) { transform_ = transform; }
void SoundChannel::voiceFinished() { over_ = true; }

}  // namespace platform::media
