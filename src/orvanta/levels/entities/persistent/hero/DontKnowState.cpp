/*
 * Sets the DONT_KNOW animation as its view and hands each update to updateReaction(), which it
 * shares through HeroState.
 */
#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"

#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"

namespace orvanta::levels::entities::persistent::hero {

DontKnowState::DontKnowState(Hero& hero) : HeroState(hero) {}

void DontKnowState::refreshView() { setView(HeroAnimations::DONT_KNOW); }

void DontKnowState::update() { updateReaction(); }

}  // namespace orvanta::levels::entities::persistent::hero
