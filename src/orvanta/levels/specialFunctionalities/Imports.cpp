#include "orvanta/levels/specialFunctionalities/Imports.h"

#include <map>
#include <utility>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace orvanta::levels::specialFunctionalities {

namespace {
std::map<std::string, Imports::EntityBehaviourFactory>& entityBehaviours() {
    // The game's own behaviours join here as they are written.
    static std::map<std::string, Imports::EntityBehaviourFactory> table;
    return table;
}
}  // namespace

std::unique_ptr<BasicFunctionality> Imports::createEntityBehaviour(const std::string& qualifiedName,
                                                                   entities::components::EntityComposer* entity) {
    const auto found = entityBehaviours().find(qualifiedName);
    if (found == entityBehaviours().end() || !found->second) return nullptr;
    return found->second(entity);
}

void Imports::registerEntityBehaviour(const std::string& qualifiedName, EntityBehaviourFactory factory) {
    entityBehaviours()[qualifiedName] = std::move(factory);
}

void Imports::unregisterEntityBehaviour(const std::string& qualifiedName) { entityBehaviours().erase(qualifiedName); }

}  // namespace orvanta::levels::specialFunctionalities
