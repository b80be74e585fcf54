#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::status {

class InventoryStatus;

// The memory of the place being played: its first scene, the state every entity of each
// visited scene was left in, the scene left last, and the inventory. Leaving the place
// forgets it.
class LevelStatus {
    using SingletonEnforcer = platform::core::Singleton<LevelStatus>::Token;

public:
    static LevelStatus& getInstance();
    // Without the token: reported ("this is a singleton") and still a working object.
    explicit LevelStatus(const SingletonEnforcer* singletonEnforcer);

    // Forgets the place; the inventory stays, uninitialised.
    void clear();
    // Stores the running scene's entities as if each current state had just ended.
    // Without a running level it is reported and stores nothing.
    void storeLevel(const std::vector<std::shared_ptr<entities::components::EntityComposer>>& entities);
    // The state stored for that entity name under the running scene; nothing when none.
    std::optional<std::string> getEntityState(const std::string& entityId) const;

    // The scene the place began with: the place's name in the saved progress, whichever
    // of its scenes completes it (empty: none begun).
    std::string firstScene;
    // The scene left last in this place (empty: none).
    std::string previousLevel;
    const std::unique_ptr<InventoryStatus> inventory;

private:
    // The state the entity would be in once its current state ended; the end's items
    // are picked and used up on the way.
    std::string stateToStore(entities::components::EntityComposer& entity);

    std::optional<std::map<std::string, std::map<std::string, std::string>>> levelStates_;
};

}  // namespace orvanta::levels::status
