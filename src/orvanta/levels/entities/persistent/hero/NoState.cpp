#include "orvanta/levels/entities/persistent/hero/NoState.h"

namespace orvanta::levels::entities::persistent::hero {

NoState::NoState(Hero& hero) : HeroState(hero) {}

void NoState::refreshView() {}

void NoState::update() {}

}  // namespace orvanta::levels::entities::persistent::hero
