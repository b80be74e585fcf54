/*
 * Gives behaviours access to the running scene's entities by name, by id or as a walk over them
 * all. Name lookup goes through the level's records, while the walk asks the entities controller
 * directly.
 */
#include "orvanta/levels/specialFunctionalities/SceneEntities.h"

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels::specialFunctionalities {

std::shared_ptr<entities::components::EntityComposer> SceneEntities::byName(const std::string& name) {
    const auto& level = data::MainData::levelData;
    if (level == nullptr) return nullptr;
    auto entity = AppCommunicationHelper::getEntityComposer(level->getIdByName(name));
    // The name is compared because an unknown one resolves to id 0: the entity found there bears
    // another name, and null is returned in its place.
    if (entity == nullptr || entity->name() != name) return nullptr;
    return entity;
}

void SceneEntities::forEach(const Visitor& visit) {
    // The locked pointer keeps the controller alive until the walk ends, even if a visitor causes
    // its other owners to let go.
    const auto running = AppCommunicationHelper::entitiesController.lock();
    if (running == nullptr) return;
    const int count = running->numEntities();
    for (int id = 0; id < count; ++id) {
        // An id without an entity is skipped, yet the ids after it keep their own numbers.
        if (const auto entity = running->entityComposer(id)) visit(id, entity);
    }
}

std::map<std::string, int> SceneEntities::idsByName() {
    std::map<std::string, int> ids;
    // Ids rise during the walk, so a later one overwrites: if entities 2 and 5 share a name, the
    // map holds 5.
    forEach([&ids](int id, const auto& entity) { ids[entity->name()] = id; });
    return ids;
}

std::shared_ptr<entities::components::EntityComposer> SceneEntities::composer(int id) {
    return AppCommunicationHelper::getEntityComposer(id);
}

}  // namespace orvanta::levels::specialFunctionalities
