#include "orvanta/levels/entities/persistent/hero/RepositionState.h"

namespace orvanta::levels::entities::persistent::hero {

RepositionState::RepositionState(Hero& hero) : HeroState(hero) {}

void RepositionState::start() {}

void RepositionState::update() {}

void RepositionState::abandon() {}

void RepositionState::complete() {}

}  // namespace orvanta::levels::entities::persistent::hero
