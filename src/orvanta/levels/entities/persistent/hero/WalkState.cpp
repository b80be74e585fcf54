#include "orvanta/levels/entities/persistent/hero/WalkState.h"

namespace orvanta::levels::entities::persistent::hero {

WalkState::WalkState(Hero& hero) : HeroState(hero) {}

void WalkState::refreshView() {}

void WalkState::update() {}

void WalkState::onMouseDown() {}

}  // namespace orvanta::levels::entities::persistent::hero
