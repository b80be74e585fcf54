#include "orvanta/levels/entities/persistent/hero/IdleState.h"

#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"

namespace orvanta::levels::entities::persistent::hero {

IdleState::IdleState(Hero& hero) : HeroState(hero) {}

void IdleState::refreshView() { setView("HeroIdle"); }

void IdleState::onMouseDown() {
    if (hero().getBubbleController().getTouched()) return;
    hero().setNewPosition(hero().groundCalculations().getTouch());
    hero().changeState(hero().walkState());
}

}  // namespace orvanta::levels::entities::persistent::hero
