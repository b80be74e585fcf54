/*
 * Looks through a scene's entities for one whose current state has an exit point and hands over to
 * a different state when it completes. It only reads the entities, so the answer holds for the
 * moment of the call and may change as their states do.
 */
#include "orvanta/levels/HeroEntrance.h"

#include <algorithm>

#include "orvanta/data/entity/ActionItemData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels {

namespace {

bool bringsHeroIn(const entities::components::EntityComposer& entity) {
    const auto& state = entity.getCurrentStateData();
    if (state == nullptr || state->exit() == nullptr || !state->hasOnCompleteActions) return false;
    // A next state behind an item may never come: the hero would wait for it unseen.
    return std::any_of(state->onCompleteActions.begin(), state->onCompleteActions.end(), [&](const auto& action) {
        // A next state equal to the current one, say "idle" leading to "idle", is no move onward
        // and does not count.
        return action != nullptr && !action->item && action->nextState && !action->nextState->empty() &&
               *action->nextState != entity.getCurrentState();
    });
}

}  // namespace

bool HeroEntrance::isUnderway(const entities::EntitiesController& entities) {
    const auto& all = entities.entities();
    return std::any_of(all.begin(), all.end(),
                       [](const auto& entity) { return entity != nullptr && bringsHeroIn(*entity); });
}

}  // namespace orvanta::levels
