/*
 * Shows the standing picture and turns a tap into a walk, unless the bubble takes the tap first.
 */
#include "orvanta/levels/entities/persistent/hero/IdleState.h"

#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"

namespace orvanta::levels::entities::persistent::hero {

IdleState::IdleState(Hero& hero) : HeroState(hero) {}

void IdleState::refreshView() { setView(HeroAnimations::IDLE); }

void IdleState::onMouseDown(const com::kovra::input::Touch& touch) {
    if (hero().getBubbleController().getTouched(touch)) return;
    // The target is set before the switch: WalkState::update compares position with target, and
    // with an old target already reached it would go straight back to idle.
    hero().setNewPosition(hero().groundCalculations().getTouch(touch));
    hero().changeState(hero().walkState());
}

}  // namespace orvanta::levels::entities::persistent::hero
