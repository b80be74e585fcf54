/*
 * Ties one play to one mixer voice: position, stop and volume changes go to the mixer by voice id,
 * and the end comes back through voiceFinished. Two flags, stopped by a caller or over by itself,
 * decide whether stop and volume changes still reach the mixer, and arm clears both.
 */
#include "platform/media/SoundChannel.h"

#include "platform/core/Event.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/PcmData.h"

namespace platform::media {
namespace {

double toMilliseconds(std::int64_t frame) { return static_cast<double>(frame) * 1000.0 / PcmData::SAMPLE_RATE; }

}  // namespace

SoundChannel::SoundChannel(Key, AudioEngine& engine, Mixer::VoiceId voice, std::int64_t startFrame,
                           std::int64_t endFrame, const SoundTransform& transform)
    : engine_(engine), voice_(voice), stoppedFrame_(startFrame), endFrame_(endFrame), transform_(transform) {}

double SoundChannel::position() const {
    if (stopped_) return toMilliseconds(stoppedFrame_);
    const std::int64_t frame = engine_.mixer().positionFrames(voice_);
    // A voice the mixer no longer knows, and that was not stopped, played to its end
    // (the completion may still be on its way).
    return toMilliseconds(frame >= 0 ? frame : endFrame_);
}

void SoundChannel::stop() {
    if (stopped_ || over_) return;
    // Read before the mixer is told to stop, because afterwards the voice may be unknown to it and
    // the place would be lost.
    const std::int64_t frame = engine_.mixer().positionFrames(voice_);
    stoppedFrame_ = frame >= 0 ? frame : endFrame_;
    stopped_ = true;
    engine_.mixer().stop(voice_);
    engine_.forget(*this);
}

void SoundChannel::soundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (!stopped_ && !over_) engine_.mixer().setVolume(voice_, transform.volume, transform.pan);
}

void SoundChannel::arm(Key, Mixer::VoiceId voice, std::int64_t startFrame, std::int64_t endFrame,
                       const SoundTransform& transform) {
    voice_ = voice;
    stoppedFrame_ = startFrame;
    endFrame_ = endFrame;
    transform_ = transform;
    stopped_ = false;
    over_ = false;
}

void SoundChannel::voiceFinished(Mixer::VoiceId voice) {
    if (stopped_ || over_ || voice != voice_) return;
    // Set before the dispatch, so a listener already sees hasEnded() as true and a stop() from
    // inside it does nothing.
    over_ = true;
    core::Event event(SOUND_COMPLETE);
    dispatchEvent(event);
}

}  // namespace platform::media
