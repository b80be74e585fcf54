#include "orvanta/levels/EntityBehaviourNames.h"

#include <string>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/specialFunctionalities/Imports.h"

namespace orvanta::levels {

void EntityBehaviourNames::check(const data::LevelData& level) {
    // The same resolver as the state's own look-up, so that a name is told once.
    const auto resolver = data::NameResolver::breaksScene(level, "entity behaviour");
    const auto has = [](const std::string& name) {
        return specialFunctionalities::Imports::hasEntityBehaviour(
            std::string(specialFunctionalities::Imports::PACKAGE) + name);
    };
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [name, state] : entity->states()) {
            if (state == nullptr || !state->extraClass || state->extraClass->empty()) continue;
            resolver.resolve(*state->extraClass, has, "the entity " + entity->name());
        }
    }
}

}  // namespace orvanta::levels
