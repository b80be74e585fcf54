#include "orvanta/sound/SoundTypesManager.h"

#include <algorithm>
#include <optional>

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/sound/LoopSound.h"
#include "orvanta/sound/NamesOnLoopSounds.h"
#include "orvanta/sound/RandomSound.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "platform/core/NameLookups.h"
#include "platform/core/Singleton.h"

namespace orvanta::sound {

using com::kovra::errors::throwError;
using com::kovra::sound::SoundManager;
using data::sound::SoundsData;

std::shared_ptr<SoundTypesManager> SoundTypesManager::getInstance() {
    return platform::core::Singleton<SoundTypesManager>::instance(
        {.setUp =
             [](const std::shared_ptr<SoundTypesManager>& made) {
                 com::kovra::core::CoreLoop::getInstance().addObject(made);
                 ISoundEventPlayer::setInstance(made);
             },
         .dispose = [](SoundTypesManager& manager) { manager.clearSounds(); }});
}

SoundTypesManager::SoundTypesManager(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a Singleton");
    // The table of compiled-in clips is filled once for the whole run, whichever manager
    // gets there first.
    static const NamesOnLoopSounds namesOnLoopSounds;
}

SoundTypesManager::~SoundTypesManager() = default;

void SoundTypesManager::loadSounds(const SoundsData& soundsData) {
    for (const auto& id : soundsData.sounds()) {
        const auto definition = soundsData.getSoundDataById(id);
        if (definition == nullptr) continue;
        if (loadedIdSounds_.count(id) != 0) throwError("already loaded sound type" + id);
        if (auto sound = createSound(definition)) {
            soundUpdates_[id] = sound->hasUpdate.add(this, &SoundTypesManager::onHasUpdate);
            loadedIdSounds_[id] = std::move(sound);
        }
    }
}

void SoundTypesManager::decodeAhead(const SoundsData& soundsData) {
    for (const auto& id : soundsData.sounds()) {
        const auto definition = soundsData.getSoundDataById(id);
        if (definition == nullptr) continue;
        for (const auto& name : definition->soundPaths) SoundManager::getInstance().decodeAhead(name);
    }
}

void SoundTypesManager::clearSounds() {
    for (const auto& [id, sound] : loadedIdSounds_) sound->resetSound();
    hasUpdate_ = false;
    updatingSounds_.clear();
    updatingSoundsById_.clear();
}

void SoundTypesManager::disposeSounds(const SoundsData& soundsData) {
    // A set that names an id twice made one type for it: its second mention is neither
    // disposed nor reported again.
    std::set<std::string> seen;
    for (const auto& id : soundsData.sounds()) {
        if (!seen.insert(id).second) continue;
        const auto found = loadedIdSounds_.find(id);
        if (found == loadedIdSounds_.end()) {
            throwError("dispose missing sound type " + id);
            continue;
        }
        if (updatingSoundsById_.count(id) != 0) deleteUpdateSound(id);
        // Out of the map before it is disposed, so that whatever its disposal sets off
        // finds the id gone rather than a half-disposed type.
        const std::shared_ptr<SoundIdBasic> sound = found->second;
        loadedIdSounds_.erase(found);
        soundUpdates_.erase(id);
        sound->dispose();
    }
}

std::shared_ptr<SoundIdBasic> SoundTypesManager::getSoundById(const std::string& id) const {
    const auto found = loadedIdSounds_.find(id);
    return found != loadedIdSounds_.end() ? found->second : nullptr;
}

namespace {
bool wasRead(const std::shared_ptr<data::sound::SoundsData>& sounds) { return sounds != nullptr && sounds->wasRead(); }

// Whether every sound list the scene plays from was read: a name is not checked against a
// list that was lost, which is told as such.
bool everySoundListRead(const data::LevelData& level) {
    const auto& files = level.filesData();
    const bool namesShared = files != nullptr && !files->soundCommons.empty();
    return wasRead(data::MainData::soundsPermanent) && wasRead(level.soundsData) &&
           (!namesShared || wasRead(data::MainData::soundsLevelData));
}

// The game's code plays the sounds of the start's two lists by their ids, and cannot say
// which of them is to hold one: a miss names both, as one place to look. Nothing is held
// against a list that was lost, which is told as such.
std::optional<data::NameResolver> codeSoundLists() {
    using data::MainData;
    if (!wasRead(MainData::soundsPermanent) || !wasRead(MainData::soundsMenu)) return std::nullopt;
    const std::string root = MainData::assetsPath();
    const auto list = [&root](const char* file) { return data::DamageNotice::fileName(root + file); };
    return data::NameResolver(
        {.whole = "the game", .weight = data::DamageNotice::Weight::PlaysWithout, .role = "the sound list"},
        list(MainData::SOUNDS_PERMANENT_FILE) + " or " + list(MainData::SOUNDS_MENU_FILE), "sound");
}
}  // namespace

std::shared_ptr<SoundIdBasic> SoundTypesManager::lookUp(const std::string& id, MissTeller teller,
                                                        const std::string& needs) const {
    auto found = getSoundById(id);
    // The teller is made only when it has something to do: a miss to tell, or a recorder of
    // the names play looks up to tell of every look-up.
    if (found == nullptr || platform::core::NameLookups::recording()) {
        if (const auto resolver = teller())
            resolver->resolve(
                id, [&found](const std::string&) { return found; }, needs);
    }
    return found;
}

std::shared_ptr<SoundIdBasic> SoundTypesManager::sceneSound(const std::string& id, const std::string& needs) const {
    return lookUp(
        id,
        []() -> std::optional<data::NameResolver> {
            const auto& level = data::MainData::levelData;
            if (level == nullptr || !everySoundListRead(*level)) return std::nullopt;
            return data::NameResolver::costsScene(*level, "sound");
        },
        needs);
}

std::shared_ptr<SoundIdBasic> SoundTypesManager::codeSound(const std::string& id) const {
    return lookUp(id, &codeSoundLists);
}

void SoundTypesManager::soundEvent(const data::sound::SoundEventData& soundData, int entityId) {
    if (const auto sound = sceneSound(soundData.id)) {
        sound->soundEvent(soundData, entityId);
    } else {
        throwError("sound event for missing sound type " + soundData.id);
    }
}

void SoundTypesManager::coreUpdate() {
    if (!hasUpdate_) return;
    // Walked on a copy (kept between frames, so it does not allocate once warm): an
    // update may end other types' effects or dispose whole sets. An id that left the
    // list meanwhile is skipped; one that joined is first advanced next frame.
    walk_ = updatingSounds_;
    for (auto entry = walk_.rbegin(); entry != walk_.rend(); ++entry) {
        const std::string& id = *entry;
        if (updatingSoundsById_.count(id) == 0) continue;
        const std::shared_ptr<SoundIdBasic> sound = getSoundById(id);
        if (sound == nullptr || !sound->update()) deleteUpdateSound(id);
    }
}

void SoundTypesManager::playSound(const std::string& soundId) {
    if (const auto sound = codeSound(soundId)) {
        sound->play();
    } else {
        throwError("play by code sound " + soundId);
    }
}

void SoundTypesManager::stopSound(const std::string& id) {
    if (const auto sound = codeSound(id)) {
        sound->stop();
    } else {
        throwError("stop by code sound " + id);
    }
}

void SoundTypesManager::deleteUpdateSound(const std::string& id) {
    const auto found = std::find(updatingSounds_.begin(), updatingSounds_.end(), id);
    if (found == updatingSounds_.end()) return;
    updatingSounds_.erase(found);
    updatingSoundsById_.erase(id);
    if (updatingSounds_.empty()) hasUpdate_ = false;
}

void SoundTypesManager::onHasUpdate(const std::string& id) {
    if (updatingSoundsById_.count(id) != 0) return;
    updatingSounds_.push_back(id);
    updatingSoundsById_.insert(id);
    hasUpdate_ = true;
}

std::shared_ptr<SoundIdBasic> SoundTypesManager::createSound(const std::shared_ptr<data::sound::SoundData>& soundData) {
    std::shared_ptr<SoundIdBasic> sound;
    if (soundData->type == SoundsData::SINGLE) {
        sound = SoundIdBasic::create(soundData);
    } else if (soundData->type == SoundsData::RANDOM) {
        sound = RandomSound::create(soundData);
    } else if (soundData->type == SoundsData::LOOP) {
        sound = LoopSound::create(soundData);
    } else {
        throwError("unknown sound type name " + soundData->type + " of " + soundData->id);
        return nullptr;
    }
    return sound;
}

}  // namespace orvanta::sound
