#include "com/kovra/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/sound/FxManifest.h"
#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundLoader.h"
#include "com/kovra/utils/FileUtils.h"
#include "platform/core/Convert.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singleton.h"
#include "platform/media/AudioEngine.h"

namespace com::kovra::sound {
namespace {

using errors::throwError;

constexpr const char* MANIFEST = "/sounds/fx/data";
constexpr const char* FX_FOLDER = "/sounds/fx/";
constexpr const char* FX2_FOLDER = "/sounds/fx2/";
constexpr std::string_view EXTENSION = ".mp3";

}  // namespace

SoundManager& SoundManager::getInstance() { return *platform::core::Singleton<SoundManager>::instance(); }

SoundManager::SoundManager(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a Singleton");
    // Also makes sure the engine and the event queue are built first, so that they
    // outlive the registry's sounds at exit: a sound still loading cancels its load in
    // the queue, a sounding one stops its channel in the engine.
    platform::media::AudioEngine::main().setPlaybackMode("ambient");
    platform::core::EventQueue::main();
    readManifest();
}

SoundManager::~SoundManager() = default;

void SoundManager::readManifest() {
    const std::optional<std::string> text =
        utils::FileUtils::loadData(utils::FileUtils::applicationPath() + MANIFEST, &manifestUnread_);
    if (text) fxReferenceDict_ = FxManifest::ids(*text);
}

void SoundManager::loadSound(const std::string& id, double volume, bool multiPlay) {
    if (soundsDict_.contains(id)) throwError("sound already loaded " + id);
    auto sound = std::make_shared<SoundBasic>(id, filePath(id), volume, multiPlay, generalVolume_);
    sound->folderChosenBy(folderChoice(id));
    soundsDict_[id] = sound;
    sounds_.push_back(sound);
    sound->init();
}

std::string SoundManager::folderChoice(const std::string& id) const {
    const std::string manifest = "the sound manifest " + utils::FileUtils::applicationPath() + MANIFEST;
    if (!manifestUnread_.empty()) return manifest + " cannot be read: " + manifestUnread_;
    return manifest + (fxReferenceDict_.contains(id) ? " names " : " does not name ") + id;
}

std::shared_ptr<SoundBasic> SoundManager::getSoundById(const std::string& id) const {
    const auto found = soundsDict_.find(id);
    return found == soundsDict_.end() ? nullptr : found->second;
}

void SoundManager::playSoundById(const std::string& id) {
    if (const auto sound = registered(id, " play by id missing sound")) sound->play(false);
}

void SoundManager::playSoundByIdOnPos(const std::string& id, int position) {
    if (const auto sound = registered(id, " play by id missing sound")) sound->playOnPosition(position);
}

void SoundManager::pauseSoundById(const std::string& id) {
    if (const auto sound = registered(id, "pause by id missing sound")) sound->pause();
}

void SoundManager::stopSoundById(const std::string& id) {
    if (const auto sound = registered(id, "stop by id missing sound")) sound->stop();
}

void SoundManager::disposeSoundById(const std::string& id) {
    const auto sound = registered(id, "dispose by idmissing sound ");
    if (!sound) return;
    sound->dispose();
    // Looked up again: the sound may have been replaced or disposed from inside its own
    // disposal, and only this sound's entry is to go.
    if (const auto entry = soundsDict_.find(id); entry != soundsDict_.end() && entry->second == sound) {
        soundsDict_.erase(entry);
    }
    // A disposed sound is never played again; kept in the list, every set a place
    // registers and disposes would stay alive for the rest of the run.
    std::erase(sounds_, sound);
}

void SoundManager::volume(const std::string& id, double value) {
    if (const auto sound = getSoundById(id)) sound->volume(value);
}

int SoundManager::getPosition(const std::string& id) const {
    const auto sound = getSoundById(id);
    return sound ? sound->currentPosition() : -1;
}

int SoundManager::getLength(const std::string& id) const {
    const auto sound = getSoundById(id);
    return sound ? sound->lengthMilliseconds() : -1;
}

// The all-sound operations walk the list by index: it only grows, and a sound may be
// registered while they run.
void SoundManager::pauseAll() {
    for (std::size_t i = 0; i < sounds_.size(); ++i) sounds_[i]->pause();
}

void SoundManager::resumeAll() {
    for (std::size_t i = 0; i < sounds_.size(); ++i) sounds_[i]->resume();
}

void SoundManager::stopAll() {
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        if (sounds_[i]->isPlaying()) sounds_[i]->stop();
    }
}

void SoundManager::generalVolume(double value) {
    if (!std::isfinite(value)) {
        throwError("master volume is not a finite number: " + platform::core::Convert::toText(value));
        return;
    }
    generalVolume_ = std::clamp(value, 0.0, 1.0);
    for (std::size_t i = 0; i < sounds_.size(); ++i) sounds_[i]->generalVolume(generalVolume_);
}

void SoundManager::mute(bool value) {
    mute_ = value;
    generalVolume(value ? 0 : 1);
}

void SoundManager::decodeAhead(const std::string& id) const { SoundLoader::decodeAhead(id, filePath(id)); }

std::string SoundManager::filePath(const std::string& id) const {
    const char* folder = fxReferenceDict_.contains(id) ? FX_FOLDER : FX2_FOLDER;
    return "file://" + utils::FileUtils::applicationPath() + folder + id + std::string(EXTENSION);
}

std::shared_ptr<SoundBasic> SoundManager::registered(const std::string& id, const char* missingReport) const {
    auto sound = getSoundById(id);
    if (!sound) throwError(missingReport + id);
    return sound;
}

}  // namespace com::kovra::sound
