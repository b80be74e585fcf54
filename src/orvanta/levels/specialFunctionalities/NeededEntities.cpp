/*
 * Resolves the entity names a level behaviour declares against the running scene and reports those
 * that are missing. Both check() and direct callers go through find(), so a miss is reported in
 * the same words either way.
 */
#include "orvanta/levels/specialFunctionalities/NeededEntities.h"

#include <utility>

#include "com/kovra/errors/throwError.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/specialFunctionalities/SceneEntities.h"

namespace orvanta::levels::specialFunctionalities {

NeededEntities::NeededEntities(std::string behaviour, std::vector<std::string> names)
    : behaviour_(std::move(behaviour)), names_(std::move(names)) {}

void NeededEntities::check() const {
    // The result is dropped on purpose: the report find() makes on a miss is all that is wanted
    // here.
    for (const std::string& name : names_) find(name);
}

std::shared_ptr<entities::components::EntityComposer> NeededEntities::find(const std::string& name) const {
    const auto& level = data::MainData::levelData;
    // With no level loaded there is nothing to miss, so null comes back without a report.
    if (level == nullptr) return nullptr;
    auto found = data::NameResolver::breaksScene(*level, "entity")
                     .resolve(name, &SceneEntities::byName, "its level behaviour " + behaviour_);
    if (found == nullptr) com::kovra::errors::throwError("no entity " + name + " for level behaviour " + behaviour_);
    return found;
}

}  // namespace orvanta::levels::specialFunctionalities
