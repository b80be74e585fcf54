#include "platform/media/Mixer.h"

#include <algorithm>

namespace platform::media {

struct Mixer::Impl {};

Mixer::Mixer() : impl_(std::make_unique<Impl>()) {}
Mixer::~Mixer() = default;

Mixer::VoiceId Mixer::start(std::shared_ptr<const PcmData>, std::int64_t, int, double, double) { return {}; }
void Mixer::stop(VoiceId) {}
void Mixer::setVolume(VoiceId, double, double) {}
std::int64_t Mixer::positionFrames(VoiceId) const { return -1; }
void Mixer::collect(std::vector<VoiceId>&) {}
int Mixer::busyVoices() const { return 0; }
void Mixer::reset() {}
void Mixer::render(float* out, int frames) { std::fill(out, out + 2 * frames, 0.0f); }

}  // namespace platform::media
