#include "com/kovra/sound/SoundBasic.h"

#include "platform/core/Event.h"
#include "platform/media/SoundChannel.h"

namespace com::kovra::sound {

SoundBasic::SoundBasic(std::string id, std::string path, double volume, bool allowConcurrency, double generalVolume)
    : SoundLoader(std::move(id), std::move(path)),
      allowConcurrency_(allowConcurrency),
      volume_(volume),
      generalVolume_(generalVolume) {}
SoundBasic::~SoundBasic() = default;

void SoundBasic::allowConcurrency(bool value) { allowConcurrency_ = value; }
bool SoundBasic::isPlaying() const { return isPlaying_; }
bool SoundBasic::isPaused() const { return isPaused_; }
void SoundBasic::play(bool) {}
void SoundBasic::pause() {}
int SoundBasic::currentPosition() const { return 0; }
int SoundBasic::lengthMilliseconds() const { return 0; }
void SoundBasic::playOnPosition(int) {}
void SoundBasic::resume() {}
void SoundBasic::stop() {}
void SoundBasic::stopChannel(const std::shared_ptr<platform::media::SoundChannel>&) {}
void SoundBasic::stopAllChannels() {}
void SoundBasic::resetSoundTransform() {}
void SoundBasic::volume(double value) { volume_ = value; }
void SoundBasic::generalVolume(double value) { generalVolume_ = value; }
void SoundBasic::dispose() {}
void SoundBasic::onSoundComplete(platform::core::Event&) {}
void SoundBasic::onCompleted(platform::core::Event&) {}

}  // namespace com::kovra::sound
