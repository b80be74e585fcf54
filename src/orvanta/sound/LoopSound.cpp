/*
 * Plays a type's first file as an endless loop. Both ways of starting ask startsAgain first, which
 * refuses while the file sounds and otherwise sets the repeats before the base class starts it.
 */
#include "orvanta/sound/LoopSound.h"

#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/data/sound/SoundData.h"

namespace orvanta::sound {

using com::kovra::sound::SoundManager;

namespace {
// Endless repeats of the registry's sound.
constexpr int kEndless = -1;
}  // namespace

std::shared_ptr<LoopSound> LoopSound::create(std::shared_ptr<data::sound::SoundData> soundData) {
    std::shared_ptr<LoopSound> sound(new LoopSound(std::move(soundData)));
    sound->init();
    return sound;
}

void LoopSound::init() {
    // The base init loads the files, so it runs before the registry is asked for one of them.
    SoundIdBasic::init();
    const std::string* first = firstFile();
    if (first == nullptr || soundData->loop < 0) return;
    if (const auto file = SoundManager::getInstance().getSoundById(*first)) file->initialTime = soundData->loop;
}

bool LoopSound::startsAgain() {
    const std::string* first = firstFile();
    if (first == nullptr) return false;
    const auto file = SoundManager::getInstance().getSoundById(*first);
    if (file == nullptr) return true;
    if (file->isPlaying()) return false;
    file->loops = kEndless;
    return true;
}

void LoopSound::playSyncToAnotherSound(const data::sound::SoundEventData& eventData) {
    if (startsAgain()) SoundIdBasic::playSyncToAnotherSound(eventData);
}

void LoopSound::play() {
    // startsAgain is true only when there is a first file, so the dereference holds.
    if (startsAgain()) playSound(*firstFile());
}

}  // namespace orvanta::sound
