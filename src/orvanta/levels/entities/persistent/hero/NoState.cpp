/*
 * Shows the NO animation and gives each frame to updateReaction in place of the default
 * HeroState::update.
 */
#include "orvanta/levels/entities/persistent/hero/NoState.h"

#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"

namespace orvanta::levels::entities::persistent::hero {

NoState::NoState(Hero& hero) : HeroState(hero) {}

void NoState::refreshView() { setView(HeroAnimations::NO); }

void NoState::update() { updateReaction(); }

}  // namespace orvanta::levels::entities::persistent::hero
