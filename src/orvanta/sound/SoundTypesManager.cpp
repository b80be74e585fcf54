#include "orvanta/sound/SoundTypesManager.h"

#include "orvanta/data/sound/SoundData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/sound/SoundIdBasic.h"

namespace orvanta::sound {

std::shared_ptr<SoundTypesManager> SoundTypesManager::getInstance() {
    static std::shared_ptr<SoundTypesManager> instance;
    if (!instance) {
        const SingletonEnforcer token;
        instance = std::make_shared<SoundTypesManager>(&token);
    }
    return instance;
}

SoundTypesManager::SoundTypesManager(const SingletonEnforcer*) {}
SoundTypesManager::~SoundTypesManager() = default;

void SoundTypesManager::loadSounds(const data::sound::SoundsData&) {}
void SoundTypesManager::clearSounds() {}
void SoundTypesManager::disposeSounds(const data::sound::SoundsData&) {}
std::shared_ptr<SoundIdBasic> SoundTypesManager::getSoundById(const std::string&) const { return nullptr; }
void SoundTypesManager::soundEvent(const data::sound::SoundEventData&, int) {}
void SoundTypesManager::coreUpdate() {}
void SoundTypesManager::playSound(const std::string&) {}
void SoundTypesManager::stopSound(const std::string&) {}
void SoundTypesManager::deleteUpdateSound(const std::string&) {}
void SoundTypesManager::onHasUpdate(const std::string&) {}
std::shared_ptr<SoundIdBasic> SoundTypesManager::createSound(const std::shared_ptr<data::sound::SoundData>&) {
    return nullptr;
}

}  // namespace orvanta::sound
