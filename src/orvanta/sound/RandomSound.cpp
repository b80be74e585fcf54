#include "orvanta/sound/RandomSound.h"

namespace orvanta::sound {

std::shared_ptr<RandomSound> RandomSound::create(std::shared_ptr<data::sound::SoundData> soundData) {
    std::shared_ptr<RandomSound> sound(new RandomSound(std::move(soundData)));
    sound->init();
    return sound;
}

void RandomSound::play() {}

}  // namespace orvanta::sound
