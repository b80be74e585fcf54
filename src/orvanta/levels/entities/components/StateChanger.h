#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orvanta::data::entity {
class StoredItemsData;
}

namespace orvanta::levels::entities::components {

class EntityComposer;

// Carries out one state change of one entity: leaves the current state (hero to the
// exit point, end items, collider, behaviour and camera dropped; a behaviour the new state
// names too is kept), enters the new one (hero walks in or is hidden), applies its start
// items, announces "ChangeState" and starts its components. A change that waits for the
// hero's walk completes on arrival.
class StateChanger {
public:
    explicit StateChanger(EntityComposer& entityComposer);
    virtual ~StateChanger() = default;
    StateChanger(const StateChanger&) = delete;
    StateChanger& operator=(const StateChanger&) = delete;

    // Forgets a running change.
    virtual void dispose();
    // Dropped while a change runs.
    virtual void changeState(const std::string& newState);
    // Finishes a change; the hero calls it on arrival after a walk.
    virtual void enterStateCompleted();

    bool isChangingState = false;

protected:
    virtual void exitState();
    virtual void exitStateCompleted();
    virtual void enterState();
    virtual void useItems(const std::vector<std::string>& items);
    virtual void pickItems(const std::vector<std::shared_ptr<data::entity::StoredItemsData>>& items);

private:
    // Whether `state` names the class of the behaviour the entity has.
    bool namesBehaviourOfEntity(const std::string& state) const;

    EntityComposer& entityComposer_;
    std::string newState_;
    // Counts resets, so that the hero's arrival after one finishes nothing.
    unsigned generation_ = 0;
};

}  // namespace orvanta::levels::entities::components
