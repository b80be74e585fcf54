/*
 * Turns sound events into calls on the shared sound manager for one sound type. A start goes
 * through play to playSound, which remembers the file in currentId; stopping, volume changes and
 * position queries then act on that file. Fades and distance go to the effect, which sets the
 * volume back here on each update. A null soundData marks a type that has no definition or is
 * disposed, and soundEvent and dispose then do nothing.
 */
#include "orvanta/sound/SoundIdBasic.h"

#include <limits>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/sound/SoundEffect.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/sound/SoundVolumeRange.h"
#include "platform/core/Convert.h"

namespace orvanta::sound {

using com::kovra::errors::throwError;
using com::kovra::sound::SoundManager;

namespace {
// The volume an event carries when its entry gives none. Any other value goes through
// the volume check, so that bad data is reported rather than silently dropped.
constexpr double kNoVolume = -1;
}  // namespace

// Construction and init are separate because init is virtual and an override is not reached from a
// constructor. The shared_ptr owner is required too: update calls shared_from_this and a fade
// takes weak_from_this.
std::shared_ptr<SoundIdBasic> SoundIdBasic::create(std::shared_ptr<data::sound::SoundData> soundData) {
    std::shared_ptr<SoundIdBasic> sound(new SoundIdBasic(std::move(soundData)));
    sound->init();
    return sound;
}

SoundIdBasic::SoundIdBasic(std::shared_ptr<data::sound::SoundData> data) : soundData(std::move(data)) {
    if (soundData == nullptr) return;
    baseVolume_ = SoundVolumeRange::checked(soundData->volume, 1, soundData->id);
    volumeModifier_ = baseVolume_;
}

SoundIdBasic::~SoundIdBasic() = default;

void SoundIdBasic::init() {
    // Created even without a definition, so update has an effect to ask until dispose drops it.
    effect_ = std::make_shared<SoundEffect>(*this);
    if (soundData == nullptr) return;
    if (soundData->soundPaths.empty()) throwError("sound type without files " + soundData->id);
    loadSounds();
}

const std::string* SoundIdBasic::firstFile() const {
    if (soundData == nullptr || soundData->soundPaths.empty()) return nullptr;
    return &soundData->soundPaths.front();
}

void SoundIdBasic::loadSounds() {
    if (soundData == nullptr) return;
    for (const auto& name : soundData->soundPaths)
        SoundManager::getInstance().loadSound(name, baseVolume_, soundData->multi);
}

// Stops first, while the definition and effect are still there for the stop to use, then gives up
// the files, the effect and the listeners. A second call returns at the first check.
void SoundIdBasic::dispose() {
    if (soundData == nullptr) return;
    stop();
    // stop() may reach code that disposes this type already.
    if (soundData == nullptr) return;
    // Taken out before the files are released: a nested dispose sees null and returns, while the
    // names stay readable through this local.
    const std::shared_ptr<data::sound::SoundData> definition = std::move(soundData);
    soundData = nullptr;
    for (const auto& name : definition->soundPaths) SoundManager::getInstance().disposeSoundById(name);
    if (effect_ != nullptr) effect_->dispose();
    effect_ = nullptr;
    hasUpdate.removeAll();
}

// Every start of a chosen file sets its volume first, since the file may still carry the level an
// earlier fade or distance left on it.
void SoundIdBasic::playSound(const std::string& name) {
    currentId = name;
    SoundManager::getInstance().volume(name, volumeModifier_);
    SoundManager::getInstance().playSoundById(name);
}

void SoundIdBasic::stopSound() {
    if (!currentId) return;
    // The name is taken and currentId cleared before the manager is called, so a nested stop finds
    // nothing left to stop.
    const std::string name = std::move(*currentId);
    currentId.reset();
    SoundManager::getInstance().stopSoundById(name);
    resetSound();
}

// Ends the running effect and forgets an event's volume, so the next start is back at the base
// volume. Only the field changes; the file gets the value when it is next played.
void SoundIdBasic::resetSound() {
    if (effect_ != nullptr) effect_->stop();
    volumeModifier_ = baseVolume_;
}

void SoundIdBasic::soundEvent(const data::sound::SoundEventData& eventData, int entityId) {
    if (soundData == nullptr) return;
    switch (eventData.action) {
        case SoundTypesManager::PLAY_ACTION:
            // Written to the field because play hands it to the file. With a base of 0.8 and an
            // accepted event volume of 0.5, this start sounds at 0.5, and after a stop the next
            // plain start is at 0.8 again.
            if (eventData.volumeModifier != kNoVolume) {
                volumeModifier_ = SoundVolumeRange::checked(eventData.volumeModifier, volumeModifier_, soundData->id);
            }
            play();
            break;
        case SoundTypesManager::STOP_ACTION: stop(); break;
        case SoundTypesManager::FADE:
        case SoundTypesManager::FADE_STOP:
        case SoundTypesManager::FADE_PLAY_FROM0:
        case SoundTypesManager::DISTANCE: {
            // Kept alive and copied: a listener or the effect may dispose this type.
            const std::shared_ptr<SoundEffect> effect = effect_;
            const std::string id = soundData->id;
            effect->addEffect(eventData, entityId);
            // Sent after the effect is set up, so a listener that calls update at once finds it
            // running.
            hasUpdate.dispatch(id);
            break;
        }
        case SoundTypesManager::VOLUME:
            // -1 is what an entry without a volume reads as: nothing to set.
            if (eventData.volumeModifier != kNoVolume) volume(eventData.volumeModifier);
            break;
        case SoundTypesManager::PLAY_SYNC: playSyncToAnotherSound(eventData); break;
        default: break;
    }
}

double SoundIdBasic::volume() const { return volumeModifier_; }

// An unchanged value does not reach the manager. With no current file the value is only kept, and
// the next start applies it.
void SoundIdBasic::volume(double value) {
    const double checkedValue =
        SoundVolumeRange::checked(value, volumeModifier_, soundData != nullptr ? soundData->id : std::string());
    if (checkedValue == volumeModifier_) return;
    volumeModifier_ = checkedValue;
    if (currentId) SoundManager::getInstance().volume(*currentId, volumeModifier_);
}

// The -1 stands for no current file, and playSyncToAnotherSound reads any negative position as
// nothing to copy.
int SoundIdBasic::currentPosition() const {
    return currentId ? SoundManager::getInstance().getPosition(*currentId) : -1;
}

int SoundIdBasic::length() const { return currentId ? SoundManager::getInstance().getLength(*currentId) : -1; }

// Starts the first file at the position the other type's current file has reached: with the other
// at 1200 this one starts at 1200, and with a position of -1 it starts normally.
void SoundIdBasic::playSyncToAnotherSound(const data::sound::SoundEventData& eventData) {
    const std::string* first = firstFile();
    if (first == nullptr) return;
    // Copied because firstFile points into the definition, which a dispose during the calls below
    // could release.
    const std::string name = *first;
    currentId = name;
    int position = -1;
    const auto other = eventData.syncTo ? SoundTypesManager::getInstance()->getSoundById(*eventData.syncTo) : nullptr;
    if (other == nullptr) {
        throwError("sync to missing sound type " + platform::core::Convert::toText(eventData.syncTo) + " for " +
                   soundData->id);
    } else {
        position = other->currentPosition();
    }
    if (eventData.volumeModifier != kNoVolume) {
        volumeModifier_ = SoundVolumeRange::checked(eventData.volumeModifier, volumeModifier_, soundData->id);
    }
    SoundManager::getInstance().volume(name, volumeModifier_);
    // No position to copy (the other type is missing or has never played): the file
    // starts where every play of it starts.
    if (position < 0) {
        SoundManager::getInstance().playSoundById(name);
    } else {
        SoundManager::getInstance().playSoundByIdOnPos(name, position);
    }
}

// Goes straight to the manager rather than through play, so a subclass's own choice of file or
// check before starting does not apply here.
void SoundIdBasic::playOnMillisecond(int time) {
    const std::string* first = firstFile();
    if (first == nullptr) return;
    const std::string name = *first;
    currentId = name;
    // The file may still carry the volume of a fade that ended with a stop; this start
    // plays at the type's own volume like every other start.
    SoundManager::getInstance().volume(name, volumeModifier_);
    SoundManager::getInstance().playSoundByIdOnPos(name, time);
}

bool SoundIdBasic::update() {
    // The local reference keeps the effect alive through its own update: a finished fade may stop
    // the type, and a stop that disposes it clears effect_.
    const std::shared_ptr<SoundEffect> effect = effect_;
    if (effect == nullptr) return false;
    // The type too stays alive until its effect's frame is over.
    const std::shared_ptr<SoundIdBasic> self = shared_from_this();
    return effect->update();
}

void SoundIdBasic::play() {
    if (const std::string* first = firstFile()) playSound(*first);
}

void SoundIdBasic::stop() { stopSound(); }

// A fade's tween addresses the volume by this name; any other name reads as NaN.
double SoundIdBasic::getNumericProperty(std::string_view name) const {
    return name == "volume" ? volume() : std::numeric_limits<double>::quiet_NaN();
}

// Each step goes through the volume setter, so it is checked and passed on to the current file;
// false tells the caller the name is unknown.
bool SoundIdBasic::setNumericProperty(std::string_view name, double value) {
    if (name != "volume") return false;
    volume(value);
    return true;
}

}  // namespace orvanta::sound
