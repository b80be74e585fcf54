#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

// The running scene's entities, for behaviours that act on others. The level's name
// lookup answers 0 for a name it lacks, which is also the first entity's id: these answer
// null or nothing instead, so that a behaviour never acts on a stranger.
class SceneEntities {
public:
    using Visitor = std::function<void(int id, const std::shared_ptr<entities::components::EntityComposer>&)>;

    SceneEntities() = delete;

    // The entity of the running scene with that record name, or null.
    static std::shared_ptr<entities::components::EntityComposer> byName(const std::string& name);
    // Every entity of the running scene, in order (an entity's place is its id); nothing
    // when no scene runs.
    static void forEach(const Visitor& visit);
    // The id of the last entity of each name.
    static std::map<std::string, int> idsByName();
    // The entity at that id; null when none is there.
    static std::shared_ptr<entities::components::EntityComposer> composer(int id);
};

}  // namespace orvanta::levels::specialFunctionalities
