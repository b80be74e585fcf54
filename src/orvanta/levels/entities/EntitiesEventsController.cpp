#include "orvanta/levels/entities/EntitiesEventsController.h"

#include "orvanta/data/entity/EntityListenEventData.h"

namespace orvanta::levels::entities {

EntitiesEventsController::EntitiesEventsController(EntitiesController& entitiesController)
    : entitiesController_(&entitiesController) {}
void EntitiesEventsController::dispose() {}
std::string EntitiesEventsController::createEventId(const data::entity::EntityListenEventData& eventData) {
    return eventData.name.value_or("null") + "/" + eventData.type.value_or("null");
}
void EntitiesEventsController::pushEvents(const ListenRecords& /*eventsData*/, int /*entityListeningId*/) {}
void EntitiesEventsController::clearEvents(const ListenRecords& /*eventsData*/, int /*entityListeningId*/) {}
void EntitiesEventsController::sendEntityEvents(const std::string& /*entityName*/, const std::string& /*type*/) {}
const std::vector<int>* EntitiesEventsController::listenersOf(const std::string& /*key*/) const { return nullptr; }
void EntitiesEventsController::commonCreateEvent(const std::string& /*key*/, int /*id*/) {}
void EntitiesEventsController::commonDeleteEvent(const std::string& /*key*/, int /*id*/) {}

}  // namespace orvanta::levels::entities
