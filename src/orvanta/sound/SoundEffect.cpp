#include "orvanta/sound/SoundEffect.h"

#include "com/kovra/utils/Tween.h"
#include "orvanta/sound/SoundIdBasic.h"

namespace orvanta::sound {

SoundEffect::SoundEffect(SoundIdBasic& sound) : sound_(&sound) {}
SoundEffect::~SoundEffect() = default;

void SoundEffect::addEffect(const data::sound::SoundEventData&, int) {}
void SoundEffect::stop() { hasUpdate_ = false; }
bool SoundEffect::update() { return false; }
void SoundEffect::dispose() {}
void SoundEffect::createDistance() {}
void SoundEffect::createFade() {}
void SoundEffect::onFadeComplete() {}
void SoundEffect::calculateDistance() {}

}  // namespace orvanta::sound
