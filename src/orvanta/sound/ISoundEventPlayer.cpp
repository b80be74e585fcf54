#include "orvanta/sound/ISoundEventPlayer.h"

#include <utility>

#include "platform/core/Singletons.h"

namespace orvanta::sound {

namespace {
std::shared_ptr<ISoundEventPlayer>& current() {
    static std::shared_ptr<ISoundEventPlayer> player;
    return player;
}

// A test starts from what a fresh process has: the slot empty.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { current() = nullptr; });
}  // namespace

std::shared_ptr<ISoundEventPlayer> ISoundEventPlayer::getInstance() { return current(); }

void ISoundEventPlayer::setInstance(std::shared_ptr<ISoundEventPlayer> player) { current() = std::move(player); }

}  // namespace orvanta::sound
