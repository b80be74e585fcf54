#include "orvanta/levels/entities/components/StateChanger.h"

#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels::entities::components {

StateChanger::StateChanger(EntityComposer& entityComposer) : entityComposer_(entityComposer) {}
void StateChanger::dispose() {}
void StateChanger::changeState(const std::string& /*newState*/) {}
void StateChanger::enterStateCompleted() {}
void StateChanger::exitState() {}
void StateChanger::exitStateCompleted() {}
void StateChanger::enterState() {}
void StateChanger::useItems(const std::vector<std::string>& /*items*/) {}
void StateChanger::pickItems(const std::vector<std::shared_ptr<data::entity::StoredItemsData>>& /*items*/) {}

}  // namespace orvanta::levels::entities::components
