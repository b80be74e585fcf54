/*
 * Both accessors work on the platform's one singleton slot for this interface, so a newly set
 * player replaces the one callers got before.
 */
#include "orvanta/sound/ISoundEventPlayer.h"

#include <utility>

#include "platform/core/Singleton.h"

namespace orvanta::sound {

std::shared_ptr<ISoundEventPlayer> ISoundEventPlayer::getInstance() {
    return platform::core::Singleton<ISoundEventPlayer>::current();
}

void ISoundEventPlayer::setInstance(std::shared_ptr<ISoundEventPlayer> player) {
    platform::core::Singleton<ISoundEventPlayer>::set(std::move(player));
}

}  // namespace orvanta::sound
