/*
 * Declares the entity states a behaviour relies on, so that missing ones surface early. The two
 * factories set the wording that names the asker, and check() then walks the states against the
 * loaded level, passing each applicable one to EntityStateNames with that asker and its weight.
 */
#include "orvanta/levels/specialFunctionalities/NeededStates.h"

#include <utility>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/levels/EntityStateNames.h"

namespace orvanta::levels::specialFunctionalities {

NeededStates::NeededStates(std::string asker, std::vector<State> states)
    : asker_(std::move(asker)), states_(std::move(states)) {}

NeededStates NeededStates::ofLevelBehaviour(const std::string& name, std::vector<State> states) {
    return {"its level behaviour " + name, std::move(states)};
}

NeededStates NeededStates::ofEntityBehaviour(const std::string& name, std::vector<State> states) {
    return {"its entity behaviour " + name, std::move(states)};
}

void NeededStates::check() const {
    const auto& level = data::MainData::levelData;
    if (level == nullptr) return;
    for (const State& needed : states_) {
        const data::entity::EntityData* entity = level->entityByName(needed.entity);
        if (entity == nullptr) continue;
        // An entity lacking the `from` state can never reach the needed one, so its absence is no
        // damage. An empty `from` skips this test and the state is declared regardless.
        if (!needed.from.empty() && !entity->states().contains(needed.from)) continue;
        EntityStateNames::declare(*level, *entity, needed.state, {.asker = asker_, .weight = needed.weight});
    }
}

}  // namespace orvanta::levels::specialFunctionalities
