#include "orvanta/sound/ISoundEventPlayer.h"

#include <utility>

namespace orvanta::sound {

namespace {
std::shared_ptr<ISoundEventPlayer>& current() {
    static std::shared_ptr<ISoundEventPlayer> player;
    return player;
}
}  // namespace

std::shared_ptr<ISoundEventPlayer> ISoundEventPlayer::getInstance() { return current(); }

void ISoundEventPlayer::setInstance(std::shared_ptr<ISoundEventPlayer> player) { current() = std::move(player); }

}  // namespace orvanta::sound
