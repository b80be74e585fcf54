#include "platform/media/AudioEngine.h"

#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {

AudioEngine& AudioEngine::main() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

void AudioEngine::reset() {}
std::shared_ptr<SoundChannel> AudioEngine::play(std::shared_ptr<const PcmData>, double, int, const SoundTransform&) {
    return nullptr;
}
void AudioEngine::advanceTo(std::int64_t) {}
void AudioEngine::captureInto(std::vector<float>* buffer) { capture_ = buffer; }
void AudioEngine::setDeviceDriven(bool deviceDriven) { deviceDriven_ = deviceDriven; }
void AudioEngine::deliverCompletions() {}
void AudioEngine::forget(const SoundChannel&) {}

}  // namespace platform::media
