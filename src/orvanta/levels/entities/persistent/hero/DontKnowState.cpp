#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"

#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"

namespace orvanta::levels::entities::persistent::hero {

DontKnowState::DontKnowState(Hero& hero) : HeroState(hero) {}

void DontKnowState::refreshView() { setView("HeroDontKnow"); }

void DontKnowState::update() {
    // Also ends a reaction whose animation has no frames, rather than waiting forever.
    const HeroView* view = heroView();
    if (view != nullptr && view->currentFrame() < view->totalFrames()) {
        HeroState::update();
        return;
    }
    hero().changeState(hero().idleState());
    hero().forceRecheck();
}

}  // namespace orvanta::levels::entities::persistent::hero
