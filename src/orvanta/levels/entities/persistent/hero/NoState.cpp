#include "orvanta/levels/entities/persistent/hero/NoState.h"

#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"

namespace orvanta::levels::entities::persistent::hero {

NoState::NoState(Hero& hero) : HeroState(hero) {}

void NoState::refreshView() { setView("HeroNo"); }

void NoState::update() {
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
