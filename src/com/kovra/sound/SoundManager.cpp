#include "com/kovra/sound/SoundManager.h"

#include "com/kovra/sound/SoundBasic.h"

namespace com::kovra::sound {

SoundManager& SoundManager::getInstance() {
    static const SingletonEnforcer token;
    static SoundManager instance(&token);
    return instance;
}

SoundManager::SoundManager(const SingletonEnforcer*) {}
SoundManager::~SoundManager() = default;

void SoundManager::loadSound(const std::string&, double, bool) {}
std::shared_ptr<SoundBasic> SoundManager::getSoundById(const std::string&) const { return nullptr; }
void SoundManager::playSoundById(const std::string&) {}
void SoundManager::playSoundByIdOnPos(const std::string&, int) {}
void SoundManager::pauseSoundById(const std::string&) {}
void SoundManager::stopSoundById(const std::string&) {}
void SoundManager::disposeSoundById(const std::string&) {}
void SoundManager::volume(const std::string&, double) {}
int SoundManager::getPosition(const std::string&) const { return -1; }
int SoundManager::getLength(const std::string&) const { return -1; }
void SoundManager::pauseAll() {}
void SoundManager::resumeAll() {}
void SoundManager::stopAll() {}
void SoundManager::generalVolume(double value) { generalVolume_ = value; }
void SoundManager::mute(bool value) { mute_ = value; }
std::string SoundManager::filePath(const std::string&) const { return {}; }

}  // namespace com::kovra::sound
