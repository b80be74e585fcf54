#include "orvanta/sound/SoundEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/Tween.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/sound/EntityPlaces.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/sound/SoundVolumeRange.h"
#include "platform/core/Convert.h"

namespace orvanta::sound {

using com::kovra::errors::throwError;
using platform::core::Convert;

namespace {
// The distance volume is recomputed on every this many updates.
constexpr int kDistanceInterval = 6;
// Past the interval, so that the first update after the event recomputes.
constexpr int kDistanceFirstUpdate = 8;

const std::string& idOf(const SoundIdBasic& sound) {
    static const std::string none;
    return sound.soundData != nullptr ? sound.soundData->id : none;
}
}  // namespace

SoundEffect::SoundEffect(SoundIdBasic& sound) : sound_(&sound) {}
SoundEffect::~SoundEffect() = default;

void SoundEffect::addEffect(const data::sound::SoundEventData& soundData, int entityId) {
    eventData_ = soundData;
    entityId_ = entityId;
    hasFade_ = false;
    hasUpdate_ = false;
    hasDistance_ = false;
    if (sound_ == nullptr) return;
    switch (soundData.action) {
        case SoundTypesManager::FADE_PLAY_FROM0:
            sound_->volume(0);
            sound_->play();
            createFade();
            break;
        case SoundTypesManager::FADE:
        case SoundTypesManager::FADE_STOP: createFade(); break;
        case SoundTypesManager::DISTANCE: createDistance(); break;
        default: break;
    }
}

void SoundEffect::stop() {
    hasUpdate_ = false;
    hasFade_ = false;
    hasDistance_ = false;
}

bool SoundEffect::update() {
    if (!hasUpdate_) return false;
    if (hasFade_) tween_->update();
    // The fade's completion may have ended every effect, or disposed this runner.
    if (hasDistance_) calculateDistance();
    return hasUpdate_;
}

void SoundEffect::dispose() {
    stop();
    // Only its references: this may run inside the tween's own callback.
    if (tween_ != nullptr) tween_->dispose();
    eventData_.reset();
    sound_ = nullptr;
}

void SoundEffect::createDistance() {
    const auto entity = EntityPlaces::find(entityId_);
    if (!entity) {
        throwError("sound distance without entity " + std::to_string(entityId_) + " for " + idOf(*sound_));
        return;
    }
    entityX_ = Convert::toInt32(entity->x);
    entityY_ = Convert::toInt32(entity->y);
    multiplierX_ = multiplierFor(eventData_->disX);
    multiplierY_ = multiplierFor(eventData_->disY);
    hasUpdate_ = true;
    hasDistance_ = true;
    updateTimes_ = kDistanceFirstUpdate;
}

double SoundEffect::multiplierFor(int span) const {
    // No span (what an entry without one gives): the axis does not attenuate, instead of
    // an infinite loss per pixel.
    if (span == 0) return 0;
    if (span < 0) {
        throwError("sound distance below 0 for " + idOf(*sound_) + ": " + std::to_string(span));
        return 0;
    }
    return sound_->baseVolume() / span;
}

void SoundEffect::createFade() {
    if (tween_ == nullptr) tween_ = std::make_unique<com::kovra::utils::Tween>();
    const std::string& id = idOf(*sound_);
    if (std::isnan(eventData_->fadeFinal)) {
        // An entry without a final volume: back to the type's own volume.
        throwError("sound fade without final volume for " + id);
        fadeFinal_ = sound_->baseVolume();
    } else {
        fadeFinal_ = SoundVolumeRange::checked(eventData_->fadeFinal, sound_->baseVolume(), id);
    }
    int frames = eventData_->fadeFrames;
    if (frames <= 0) {
        // Nothing to spread the change over: the volume is there at once, and the fade
        // completes on its first update.
        frames = 0;
        sound_->volume(fadeFinal_);
    }
    tween_->addTween(sound_->weak_from_this(), frames, "volume", fadeFinal_, [this] { onFadeComplete(); });
    hasFade_ = true;
    hasUpdate_ = true;
}

void SoundEffect::onFadeComplete() {
    tween_->dispose();
    hasFade_ = false;
    hasUpdate_ = false;
    const bool stops = eventData_ && eventData_->action == SoundTypesManager::FADE_STOP;
    if (sound_ == nullptr) return;
    // The eased steps stop short of the end; the fade ends where it was going.
    sound_->volume(fadeFinal_);
    // The type's stop may dispose it, and with it this runner's references.
    if (stops && sound_ != nullptr) sound_->stop();
}

void SoundEffect::calculateDistance() {
    if (++updateTimes_ < kDistanceInterval) return;
    updateTimes_ = 0;
    const auto& camera = com::kovra::view::ViewController::getInstance()->cameraController();
    if (camera == nullptr) return;
    // In doubles: the int difference of far-apart positions can overflow.
    const double dx = std::abs(static_cast<double>(entityX_) - camera->currentReferenceX);
    const double dy = std::abs(static_cast<double>(entityY_) - camera->currentReferenceY);
    sound_->volume(std::max(0.0, sound_->baseVolume() - dx * multiplierX_ - dy * multiplierY_));
}

}  // namespace orvanta::sound
