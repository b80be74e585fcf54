#pragma once

#include <memory>
#include <string>

namespace orvanta::data {
class LevelData;
}
namespace orvanta::levels::entities::components {
class EntityComposer;
}
namespace orvanta::levels::specialFunctionalities {
class BasicFunctionality;
}

namespace orvanta::levels {

// The entity behaviours a level file's states name, by the short name the file gives:
// built for the entity that enters such a state, and asked of the behaviours' table as
// the scene opens, so that one that does not exist is told then, not only when the player
// reaches the state that names it. Both ask through the one look-up, and a name is told
// once.
class EntityBehaviourNames {
public:
    EntityBehaviourNames() = delete;

    static void check(const data::LevelData& level);
    // The behaviour `name` built for `entity`, an entity of the running scene, if any; null
    // for a name that no behaviour has.
    static std::unique_ptr<specialFunctionalities::BasicFunctionality> create(
        const std::string& name, entities::components::EntityComposer& entity);
};

}  // namespace orvanta::levels
