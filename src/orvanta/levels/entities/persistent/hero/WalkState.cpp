/*
 * Runs one walking frame per update: arrival is tested first, then come the footstep, the move
 * along the ground, the collider check and last the view. A tap only replaces the target, so the
 * walk turns to a new place without leaving the state.
 */
#include "orvanta/levels/entities/persistent/hero/WalkState.h"

#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace orvanta::levels::entities::persistent::hero {

WalkState::WalkState(Hero& hero) : HeroState(hero) {}

void WalkState::refreshView() { setView(HeroAnimations::WALK); }

void WalkState::update() {
    // Arrival is exact equality, so the walk ends only if a move lands on the target itself. A
    // target equal to the current position ends it on the first update, with the end sound and no
    // footstep.
    if (hero().currentPosition() == hero().newPosition()) {
        hero().changeState(hero().idleState());
        sound::SoundTypesManager::getInstance()->playSound(hero().walkSound() + "End");
        return;
    }
    // A footstep on the frames of the walk where a foot meets the ground; looked at
    // before the view moves on.
    if (const HeroView* view = heroView(); view != nullptr && view->currentLabel() == FOOTSTEP_LABEL) {
        sound::SoundTypesManager::getInstance()->playSound(hero().walkSound());
    }
    hero().groundCalculations().move();
    hero().checkEntityCollider();
    HeroState::update();
}

void WalkState::onMouseDown(const com::kovra::input::Touch& touch) {
    if (hero().getBubbleController().getTouched(touch)) return;
    hero().setNewPosition(hero().groundCalculations().getTouch(touch));
}

}  // namespace orvanta::levels::entities::persistent::hero
