#pragma once

#include <memory>

namespace orvanta::data::sound {
class SoundEventData;
}

namespace orvanta::sound {

// Where the frame-timed sound events of entity states go: the game's named sound
// types play, stop, fade or attenuate the sound the event names. The sound manager
// registers itself; with none registered the events are dropped.
class ISoundEventPlayer {
public:
    virtual ~ISoundEventPlayer() = default;

    static std::shared_ptr<ISoundEventPlayer> getInstance();
    static void setInstance(std::shared_ptr<ISoundEventPlayer> player);

    virtual void soundEvent(const data::sound::SoundEventData& event, int entityId) = 0;
};

}  // namespace orvanta::sound
