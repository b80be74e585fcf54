#include "orvanta/sound/LoopSound.h"

namespace orvanta::sound {

std::shared_ptr<LoopSound> LoopSound::create(std::shared_ptr<data::sound::SoundData> soundData) {
    std::shared_ptr<LoopSound> sound(new LoopSound(std::move(soundData)));
    sound->init();
    return sound;
}

void LoopSound::init() { SoundIdBasic::init(); }
void LoopSound::playSyncToAnotherSound(const data::sound::SoundEventData&) {}
void LoopSound::play() {}

}  // namespace orvanta::sound
