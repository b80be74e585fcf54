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
    if (entity == nullptr || entity->name() != name) return nullptr;
    return entity;
}

}  // namespace orvanta::levels::specialFunctionalities
