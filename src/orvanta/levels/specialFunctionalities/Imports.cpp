#include "orvanta/levels/specialFunctionalities/Imports.h"

#include <map>
#include <utility>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/BasicLevel.h"

namespace orvanta::levels::specialFunctionalities {

namespace {
std::map<std::string, Imports::EntityBehaviourFactory>& entityBehaviours() {
    // The game's own behaviours join here as they are written.
    static std::map<std::string, Imports::EntityBehaviourFactory> table;
    return table;
}
std::map<std::string, Imports::LevelBehaviourFactory>& levelBehaviours() {
    static std::map<std::string, Imports::LevelBehaviourFactory> table;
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

std::unique_ptr<BasicLevel> Imports::createLevelBehaviour(const std::string& qualifiedName) {
    const auto found = levelBehaviours().find(qualifiedName);
    if (found == levelBehaviours().end() || !found->second) return nullptr;
    return found->second();
}

void Imports::registerLevelBehaviour(const std::string& qualifiedName, LevelBehaviourFactory factory) {
    levelBehaviours()[qualifiedName] = std::move(factory);
}

void Imports::unregisterLevelBehaviour(const std::string& qualifiedName) { levelBehaviours().erase(qualifiedName); }

}  // namespace orvanta::levels::specialFunctionalities
