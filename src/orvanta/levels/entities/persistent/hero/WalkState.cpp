#include "orvanta/levels/entities/persistent/hero/WalkState.h"

#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"

namespace orvanta::levels::entities::persistent::hero {

WalkState::WalkState(Hero& hero) : HeroState(hero) {}

void WalkState::refreshView() { setView("HeroWalk"); }

void WalkState::update() {
    if (hero().currentPosition() == hero().newPosition()) {
        hero().changeState(hero().idleState());
        return;
    }
    hero().groundCalculations().move();
    hero().checkEntityCollider();
    HeroState::update();
}

void WalkState::onMouseDown() {
    if (hero().getBubbleController().getTouched()) return;
    hero().setNewPosition(hero().groundCalculations().getTouch());
}

}  // namespace orvanta::levels::entities::persistent::hero
