#include "orvanta/levels/entities/persistent/hero/RepositionState.h"

#include <utility>

#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/InsideState.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

RepositionState::RepositionState(Hero& hero) : HeroState(hero) {}

void RepositionState::start() {
    // A hero not yet placed on any line has nowhere to be drawn walking.
    if (hero().currentGround() < 0) {
        hero().graphicalView().removeChildren();
    } else {
        hero().walkState().start();
    }
    hero().getBubbleController().hide();
}

void RepositionState::update() {
    if (hero().currentPosition() == hero().newPosition()) {
        complete();
        return;
    }
    hero().groundCalculations().move();
    if (hero().currentState() != this) return;
    if (HeroView* walkView = hero().walkState().heroView()) walkView->update();
}

void RepositionState::abandon() { complete(); }

void RepositionState::complete() {
    // Taken out first: the callback may order the next scripted walk.
    std::function<void()> onComplete = std::exchange(onComplete_, nullptr);
    if (onComplete) onComplete();
    // A callback that already moved the hero on (a teleport, another scripted walk) has
    // the last word.
    if (hero().currentState() == this && !onComplete_) hero().changeState(hero().insideState());
}

}  // namespace orvanta::levels::entities::persistent::hero
