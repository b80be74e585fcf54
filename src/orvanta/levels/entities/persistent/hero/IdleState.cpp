#include "orvanta/levels/entities/persistent/hero/IdleState.h"

namespace orvanta::levels::entities::persistent::hero {

IdleState::IdleState(Hero& hero) : HeroState(hero) {}

void IdleState::refreshView() {}

void IdleState::onMouseDown() {}

}  // namespace orvanta::levels::entities::persistent::hero
