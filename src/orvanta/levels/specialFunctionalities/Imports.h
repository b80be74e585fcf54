#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

class BasicFunctionality;
class BasicLevel;

// The behaviours that level data can name, by their qualified class name
// ("orvanta.levels.specialFunctionalities." + short name, compared exactly). Each
// behaviour class joins the table with one row.
class Imports {
public:
    static constexpr const char* PACKAGE = "orvanta.levels.specialFunctionalities.";

    using EntityBehaviourFactory =
        std::function<std::unique_ptr<BasicFunctionality>(entities::components::EntityComposer*)>;

    using LevelBehaviourFactory = std::function<std::unique_ptr<BasicLevel>()>;

    Imports() = delete;

    // The entity behaviour of that name built for the entity, or null for a name that
    // no behaviour has.
    static std::unique_ptr<BasicFunctionality> createEntityBehaviour(const std::string& qualifiedName,
                                                                     entities::components::EntityComposer* entity);
    // Whether an entity behaviour of that name is in the table, without building one.
    static bool hasEntityBehaviour(const std::string& qualifiedName);
    // Adds or replaces a row (tests add their own behaviours).
    static void registerEntityBehaviour(const std::string& qualifiedName, EntityBehaviourFactory factory);
    static void unregisterEntityBehaviour(const std::string& qualifiedName);

    // The level behaviour of that name, or null for a name that no level behaviour has.
    static std::unique_ptr<BasicLevel> createLevelBehaviour(const std::string& qualifiedName);
    static void registerLevelBehaviour(const std::string& qualifiedName, LevelBehaviourFactory factory);
    static void unregisterLevelBehaviour(const std::string& qualifiedName);
};

}  // namespace orvanta::levels::specialFunctionalities
