#include "orvanta/levels/EntityBehaviourNames.h"

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/Imports.h"

namespace orvanta::levels {

using specialFunctionalities::Imports;

namespace {
// What `lookup` finds under the behaviour's qualified name; a miss, where a scene is
// known, is told as a damaged record of its level file that breaks it: a state's
// behaviour is the scene's rule for that entity, without which it may never be finished.
template <class Lookup>
auto lookUp(const data::LevelData* level, const std::string& name, const std::string& entity, Lookup&& lookup) {
    const auto qualified = [&lookup](const std::string& shortName) {
        return lookup(std::string(Imports::PACKAGE) + shortName);
    };
    if (level == nullptr) return qualified(name);
    return data::NameResolver::breaksScene(*level, "entity behaviour").resolve(name, qualified, "the entity " + entity);
}
}  // namespace

void EntityBehaviourNames::check(const data::LevelData& level) {
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [name, state] : entity->states()) {
            if (state == nullptr || !state->extraClass || state->extraClass->empty()) continue;
            lookUp(&level, *state->extraClass, entity->name(), &Imports::hasEntityBehaviour);
        }
    }
}

std::unique_ptr<specialFunctionalities::BasicFunctionality> EntityBehaviourNames::create(
    const std::string& name, entities::components::EntityComposer& entity) {
    return lookUp(data::MainData::levelData.get(), name, entity.name(), [&entity](const std::string& qualified) {
        return Imports::createEntityBehaviour(qualified, &entity);
    });
}

}  // namespace orvanta::levels
