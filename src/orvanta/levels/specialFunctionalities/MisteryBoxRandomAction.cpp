#include "orvanta/levels/specialFunctionalities/MisteryBoxRandomAction.h"

#include <algorithm>
#include <cmath>

#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "platform/core/Random.h"

namespace orvanta::levels::specialFunctionalities {

MisteryBoxRandomAction::MisteryBoxRandomAction(entities::components::EntityComposer* entityComposer)
    : BasicFunctionality(entityComposer) {
    const std::size_t right = roll();
    const std::size_t left = roll();
    if (entityComposer_ == nullptr) return;
    NeededStates::ofEntityBehaviour(NAME, stateNames(entityComposer_->name())).check();
    if (entityComposer_->getCurrentStateData() == nullptr) return;
    // The records belong to the level data: the choice stands for every later entry into
    // this state until the box is built again.
    for (const auto& record : entityComposer_->getCurrentStateData()->eventsToListen()) {
        if (record == nullptr || !record->name) continue;
        if (*record->name == FRIGHT_LEFT) record->nextState = LEFT_ACTIONS[left];
        if (*record->name == FRIGHT_RIGHT) record->nextState = RIGHT_ACTIONS[right];
    }
}

std::vector<NeededStates::State> MisteryBoxRandomAction::stateNames(const std::string& box) {
    std::vector<NeededStates::State> states;
    for (const auto* attacks : {&LEFT_ACTIONS, &RIGHT_ACTIONS}) {
        for (const char* attack : *attacks) states.push_back({box, attack, "", NeededStates::Weight::PlaysWithout});
    }
    return states;
}

std::size_t MisteryBoxRandomAction::roll() {
    // A draw of exactly 1 cannot come, but an index past the list must never either.
    const auto index = static_cast<std::size_t>(std::floor(platform::core::Random::next() * 3));
    return std::min<std::size_t>(index, 2);
}

}  // namespace orvanta::levels::specialFunctionalities
