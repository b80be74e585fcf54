/*
 * Chooses a file anew on each play and leaves volume and start to playSound.
 */
#include "orvanta/sound/RandomSound.h"

#include <cmath>
#include <cstddef>

#include "orvanta/data/sound/SoundData.h"
#include "platform/core/Random.h"

namespace orvanta::sound {

std::shared_ptr<RandomSound> RandomSound::create(std::shared_ptr<data::sound::SoundData> soundData) {
    std::shared_ptr<RandomSound> sound(new RandomSound(std::move(soundData)));
    sound->init();
    return sound;
}

void RandomSound::play() {
    if (soundData == nullptr || soundData->soundPaths.empty()) return;
    const std::size_t count = soundData->soundPaths.size();
    // With 3 files a draw of 0.5 gives floor(1.5), index 1; the clamp below keeps a draw of 1 on
    // the last file.
    auto index = static_cast<std::size_t>(std::floor(platform::core::Random::next() * static_cast<double>(count)));
    if (index >= count) index = count - 1;
    playSound(soundData->soundPaths[index]);
}

}  // namespace orvanta::sound
