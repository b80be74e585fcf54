#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvanta::data::entity {
class EntityListenEventData;
}

namespace orvanta::levels::entities {

class EntitiesController;

// The subscription table: entity name + "/" + type -> the ids of the entities that
// listen for it, in subscription order. A listener that leaves frees its slot (-1), so
// a running notification pass stays valid; a key whose slots are all free is dropped.
class EntitiesEventsController {
public:
    using ListenRecords = std::vector<std::shared_ptr<data::entity::EntityListenEventData>>;
    // How deep notifications may nest (each may change a state that notifies others).
    static constexpr int MAX_DEPTH = 64;

    explicit EntitiesEventsController(EntitiesController& entitiesController);
    virtual ~EntitiesEventsController() = default;
    EntitiesEventsController(const EntitiesEventsController&) = delete;
    EntitiesEventsController& operator=(const EntitiesEventsController&) = delete;

    virtual void dispose();
    // The key of a listen record: name + "/" + type.
    static std::string createEventId(const data::entity::EntityListenEventData& eventData);
    virtual void pushEvents(const ListenRecords& eventsData, int entityListeningId);
    virtual void clearEvents(const ListenRecords& eventsData, int entityListeningId);
    // Notifies the entities subscribed to entityName + "/" + type.
    virtual void sendEntityEvents(const std::string& entityName, const std::string& type);

    // The ids subscribed to a key, free slots included; nothing when the key has none.
    const std::vector<int>* listenersOf(const std::string& key) const;

protected:
    virtual void commonCreateEvent(const std::string& key, int id);
    virtual void commonDeleteEvent(const std::string& key, int id);

private:
    std::unordered_map<std::string, std::optional<std::vector<int>>> entityEvents_;
    EntitiesController* entitiesController_;
    int depth_ = 0;
};

}  // namespace orvanta::levels::entities
