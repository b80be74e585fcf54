#include "orvanta/levels/entities/EntitiesController.h"

#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/levels/entities/EntitiesEventsController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels::entities {

std::shared_ptr<EntitiesController> EntitiesController::create() { return std::make_shared<EntitiesController>(); }
EntitiesController::EntitiesController()
    : hasCompleted(std::make_unique<platform::core::Signal<const std::string&>>()),
      events_(std::make_unique<EntitiesEventsController>(*this)) {}
EntitiesController::~EntitiesController() = default;
void EntitiesController::init() {}
void EntitiesController::onHeroEvent(int /*entityId*/, const std::string& /*type*/, int /*action*/) {}
void EntitiesController::onEntityEvent(int /*entityId*/, const std::string& /*type*/, const std::string& /*event*/) {}
void EntitiesController::setPause(bool /*value*/) {}
void EntitiesController::dispose() { GameComponent::dispose(); }
int EntitiesController::numEntities() const { return static_cast<int>(entities_.size()); }
std::shared_ptr<components::EntityComposer> EntitiesController::entityComposer(int /*entityId*/) const {
    return nullptr;
}
std::optional<int> EntitiesController::actionForBubble(int /*entityId*/) const { return std::nullopt; }
std::shared_ptr<const data::entity::BubbleData> EntitiesController::bubbleData(int /*entityId*/) const {
    return nullptr;
}
void EntitiesController::addEntity(int /*entityId*/) {}
void EntitiesController::build() {}

}  // namespace orvanta::levels::entities
