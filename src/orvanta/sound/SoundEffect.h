#pragma once

#include <memory>
#include <optional>

#include "orvanta/data/sound/SoundEventData.h"

namespace com::kovra::utils {
class Tween;
}

namespace orvanta::sound {

class SoundIdBasic;

// Shapes the volume of one sound type over time: a fade counted in frames, or the
// attenuation by the distance between the event's entity and the camera's reference
// point. One effect at a time; a new one replaces the running one.
class SoundEffect {
public:
    explicit SoundEffect(SoundIdBasic& sound);
    virtual ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    virtual void addEffect(const data::sound::SoundEventData& soundData, int entityId);
    virtual void stop();
    // One frame of the running effect; true while one runs.
    virtual bool update();
    virtual void dispose();

protected:
    virtual void createDistance();
    virtual void createFade();
    virtual void onFadeComplete();
    virtual void calculateDistance();

private:
    SoundIdBasic* sound_;
    std::optional<data::sound::SoundEventData> eventData_;
    int entityId_ = 0;
    std::unique_ptr<com::kovra::utils::Tween> tween_;
    bool hasUpdate_ = false;
    bool hasFade_ = false;
    bool hasDistance_ = false;
    int updateTimes_ = 0;
    int entityX_ = 0;
    int entityY_ = 0;
    double multiplierX_ = 0;
    double multiplierY_ = 0;
    // Where the running fade ends: written when it completes.
    double fadeFinal_ = 0;

    // The volume lost per pixel of distance on an axis over which the whole base volume
    // is lost in `span` pixels.
    double multiplierFor(int span) const;
};

}  // namespace orvanta::sound
