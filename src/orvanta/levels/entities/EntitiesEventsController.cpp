/*
 * Routes an entity's events to the entities whose listen records name it. Listen records become
 * text keys that add or free ids in the table, and sending an event walks the ids under its key
 * and calls receiveEvent on each entity. That call may change a state and so edit the table or
 * send further events during the walk, which is why slots are blanked rather than erased and the
 * list is looked up again at each step.
 */
#include "orvanta/levels/entities/EntitiesEventsController.h"

#include <algorithm>

#include "com/kovra/errors/throwError.h"
#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels::entities {

EntitiesEventsController::EntitiesEventsController(EntitiesController& entitiesController)
    : entitiesController_(&entitiesController) {}

void EntitiesEventsController::dispose() {
    entityEvents_.clear();
    // A pass still running sees the null and stops before its next listener; later sends return at
    // once.
    entitiesController_ = nullptr;
}

std::string EntitiesEventsController::createEventId(const data::entity::EntityListenEventData& eventData) {
    // A missing part becomes the text "null", so name "door" without a type gives "door/null". The
    // layout must match the key built in sendEntityEvents.
    return eventData.name.value_or("null") + "/" + eventData.type.value_or("null");
}

void EntitiesEventsController::pushEvents(const ListenRecords& eventsData, int entityListeningId) {
    for (const auto& record : eventsData) {
        if (record != nullptr) commonCreateEvent(createEventId(*record), entityListeningId);
    }
}

void EntitiesEventsController::clearEvents(const ListenRecords& eventsData, int entityListeningId) {
    for (const auto& record : eventsData) {
        if (record != nullptr) commonDeleteEvent(createEventId(*record), entityListeningId);
    }
}

void EntitiesEventsController::commonCreateEvent(const std::string& key, int id) {
    std::optional<std::vector<int>>& listeners = entityEvents_[key];
    if (!listeners) listeners.emplace();
    // An id is held once per key, so two equal records give one notification, and clearing either
    // ends both. New ids go to the end and do not reuse a freed slot.
    if (std::find(listeners->begin(), listeners->end(), id) == listeners->end()) listeners->push_back(id);
}

void EntitiesEventsController::commonDeleteEvent(const std::string& key, int id) {
    const auto found = entityEvents_.find(key);
    if (found == entityEvents_.end() || !found->second) return;
    std::vector<int>& listeners = *found->second;
    // Slots stay, so a pass running over this key keeps its place.
    std::replace(listeners.begin(), listeners.end(), id, -1);
    if (std::all_of(listeners.begin(), listeners.end(), [](int slot) { return slot == -1; })) found->second.reset();
}

const std::vector<int>* EntitiesEventsController::listenersOf(const std::string& key) const {
    const auto found = entityEvents_.find(key);
    return found == entityEvents_.end() || !found->second ? nullptr : &*found->second;
}

void EntitiesEventsController::sendEntityEvents(const std::string& entityName, const std::string& type) {
    if (entitiesController_ == nullptr) return;
    const std::string key = entityName + "/" + type;
    const std::vector<int>* listeners = listenersOf(key);
    if (listeners == nullptr || listeners->empty()) return;
    // Entities that keep notifying each other would never return; a chain this deep is
    // a fault of the data.
    if (depth_ >= MAX_DEPTH) {
        com::kovra::errors::throwError("entity events nested too deep at " + key);
        return;
    }
    ++depth_;
    // Fixed before the loop so that ids added meanwhile wait for the next event. With {4, 7}, if 4
    // leaves and subscribes again the list is {-1, 7, 4}, and 4 is not called twice.
    const std::size_t count = listeners->size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up afresh: a notification may free the key or add others to the table.
        listeners = listenersOf(key);
        if (listeners == nullptr || listeners->size() <= i || entitiesController_ == nullptr) break;
        const int id = (*listeners)[i];
        if (id == -1) continue;
        if (const auto entity = entitiesController_->entityComposer(id)) entity->receiveEvent(entityName, type);
    }
    --depth_;
}

}  // namespace orvanta::levels::entities
