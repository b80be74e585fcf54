/*
 * Empties the hero's graphical view on entry, so that nothing of the previous state's picture
 * stays on screen.
 */
#include "orvanta/levels/entities/persistent/hero/InsideState.h"

#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

InsideState::InsideState(Hero& hero) : HeroState(hero) {}

void InsideState::start() { hero().graphicalView().removeChildren(); }

}  // namespace orvanta::levels::entities::persistent::hero
