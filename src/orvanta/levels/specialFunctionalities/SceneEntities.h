#pragma once

#include <memory>
#include <string>

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

// The running scene's entities by record name, for behaviours that act on others. The
// level's name lookup answers 0 for a name it lacks, which is also the first entity's id:
// this one answers null instead, so that a behaviour never acts on a stranger.
class SceneEntities {
public:
    SceneEntities() = delete;

    // The entity of the running scene with that record name, or null.
    static std::shared_ptr<entities::components::EntityComposer> byName(const std::string& name);
};

}  // namespace orvanta::levels::specialFunctionalities
