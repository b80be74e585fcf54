#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"

namespace orvanta::levels::entities::persistent::hero {

DontKnowState::DontKnowState(Hero& hero) : HeroState(hero) {}

void DontKnowState::refreshView() {}

void DontKnowState::update() {}

}  // namespace orvanta::levels::entities::persistent::hero
