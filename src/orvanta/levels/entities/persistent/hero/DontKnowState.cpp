#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"

namespace orvanta::levels::entities::persistent::hero {

DontKnowState::DontKnowState(Hero& hero) : HeroState(hero) {}

void DontKnowState::refreshView() { setView("HeroDontKnow"); }

void DontKnowState::update() { updateReaction(); }

}  // namespace orvanta::levels::entities::persistent::hero
