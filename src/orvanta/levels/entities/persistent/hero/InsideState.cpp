#include "orvanta/levels/entities/persistent/hero/InsideState.h"

namespace orvanta::levels::entities::persistent::hero {

InsideState::InsideState(Hero& hero) : HeroState(hero) {}

void InsideState::start() {}

}  // namespace orvanta::levels::entities::persistent::hero
