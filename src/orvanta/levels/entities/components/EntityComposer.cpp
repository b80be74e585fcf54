#include "orvanta/levels/entities/components/EntityComposer.h"

#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/ColliderComponent.h"
#include "orvanta/levels/entities/components/EntityTimelineEvents.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/components/StateChanger.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace orvanta::levels::entities::components {

void EntityComposer::initPool() {
    com::kovra::memory::ObjectPools::initEntities(CLASS_NAME, [] { return std::make_shared<EntityComposer>(); });
}

EntityComposer::EntityComposer()
    : hasEvent(std::make_unique<EventSignal>()),
      stateChanger_(std::make_unique<StateChanger>(*this)),
      collider_(std::make_unique<ColliderComponent>(*this)),
      view_(std::make_shared<EntityViewComponent>(*this)),
      events_(std::make_unique<EntityTimelineEvents>(*this)) {}

EntityComposer::~EntityComposer() = default;

const std::string& EntityComposer::name() const {
    static const std::string none;
    return entityData_ ? entityData_->name() : none;
}

std::shared_ptr<data::entity::StateData> EntityComposer::getPreviousStateData() const { return nullptr; }
void EntityComposer::init(int entityId) {
    id = entityId;
    const auto& level = data::MainData::levelData;
    entityData_ = level != nullptr && entityId >= 0 && entityId < static_cast<int>(level->entities().size())
                      ? level->entities()[static_cast<std::size_t>(entityId)]
                      : nullptr;
}
void EntityComposer::heroEnter() {}
bool EntityComposer::isChangingState() const { return stateChanger_->isChangingState; }
void EntityComposer::heroExit() {}
void EntityComposer::heroAction(int /*action*/) {}
int EntityComposer::actionForBubble() const { return -2; }
void EntityComposer::changeState(const std::string& /*newState*/) {}
void EntityComposer::receiveEvent(const std::string& /*entityName*/, const std::string& /*event*/) {}
void EntityComposer::delayControl() {}
void EntityComposer::updateComponents() {}
void EntityComposer::completeUpdateComponents() {}
void EntityComposer::clearDynamicClass() {}
void EntityComposer::clearForDisposeState() {}
void EntityComposer::setPause(bool /*value*/) {}
void EntityComposer::dispose() {}
void EntityComposer::update() {}

}  // namespace orvanta::levels::entities::components
