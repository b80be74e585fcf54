#include "platform/media/Sound.h"

#include "platform/media/AudioEngine.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {

Sound::Sound() = default;
Sound::Sound(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {}
Sound::~Sound() = default;

void Sound::load(const std::string&) {}
void Sound::close() {}
double Sound::length() const { return pcm_ ? pcm_->lengthMilliseconds() : 0; }
std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
    if (!pcm_) return nullptr;
    return AudioEngine::main().play(pcm_, startTime, loops < 0 ? 0 : loops, transform ? *transform : SoundTransform{});
}
void Sound::finishLoad(const std::string&) {}

}  // namespace platform::media
