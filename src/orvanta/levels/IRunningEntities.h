#pragma once

#include <memory>
#include <optional>

namespace orvanta::data::entity {
class BubbleData;
}

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels {

// What the application context asks of the running level's entity controller: the
// entities are known by their index in the scene's entity list.
class IRunningEntities {
public:
    virtual ~IRunningEntities() = default;

    virtual int numEntities() const = 0;
    // The entry at that index when it is an entity; null when it is another component.
    virtual std::shared_ptr<entities::components::EntityComposer> entityComposer(int entityId) const = 0;
    // The action the entity's bubble offers now; nothing when the entry at that index
    // is not an entity.
    virtual std::optional<int> actionForBubble(int entityId) const = 0;
    // The bubble of the entity's current state; null when it has none.
    virtual std::shared_ptr<const data::entity::BubbleData> bubbleData(int entityId) const = 0;
};

}  // namespace orvanta::levels
