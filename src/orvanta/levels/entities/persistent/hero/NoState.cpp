#include "orvanta/levels/entities/persistent/hero/NoState.h"

namespace orvanta::levels::entities::persistent::hero {

NoState::NoState(Hero& hero) : HeroState(hero) {}

void NoState::refreshView() { setView("HeroNo"); }

void NoState::update() { updateReaction(); }

}  // namespace orvanta::levels::entities::persistent::hero
