/*
 * Turns the qualified names found in level data into behaviour objects. Two separate tables pair a
 * name with a factory, one for entity behaviours and one for level behaviours, so a name
 * registered in one stays unknown to the other. Lookups and changes reach a table through its
 * accessor function, which fills in the built-in rows on the first call. Registering or
 * unregistering edits that same table, and the change lasts until the program ends or another call
 * undoes it.
 */
#include "orvanta/levels/specialFunctionalities/Imports.h"

#include <map>
#include <utility>

#include "orvanta/levels/specialFunctionalities/BalanceController.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "orvanta/levels/specialFunctionalities/ButtonPlayAction.h"
#include "orvanta/levels/specialFunctionalities/CauldronWitch.h"
#include "orvanta/levels/specialFunctionalities/EyeFollow.h"
#include "orvanta/levels/specialFunctionalities/FollowHeroRoomRay.h"
#include "orvanta/levels/specialFunctionalities/GiantRoom.h"
#include "orvanta/levels/specialFunctionalities/LavaRoom.h"
#include "orvanta/levels/specialFunctionalities/LibraryFloor.h"
#include "orvanta/levels/specialFunctionalities/MisteryBoxRandomAction.h"
#include "orvanta/levels/specialFunctionalities/MonumentFloor.h"
#include "orvanta/levels/specialFunctionalities/MusicDisordered.h"

namespace orvanta::levels::specialFunctionalities {

namespace {
// The pair has the map's own value type, with a const key, so rows go straight into the table's
// initialiser list. "EyeFollow" becomes the key "orvanta.levels.specialFunctionalities.EyeFollow".
template <class Behaviour>
std::pair<const std::string, Imports::EntityBehaviourFactory> entityRow(const char* shortName) {
    return {std::string(Imports::PACKAGE) + shortName,
            [](entities::components::EntityComposer* entity) { return std::make_unique<Behaviour>(entity); }};
}

std::map<std::string, Imports::EntityBehaviourFactory>& entityBehaviours() {
    // Built on the first call rather than at program start, so a registration made while other
    // static objects are being initialised still finds a complete table.
    static std::map<std::string, Imports::EntityBehaviourFactory> table{
        entityRow<BalanceController>("BalanceController"),
        entityRow<ButtonPlayAction>("ButtonPlayAction"),
        entityRow<EyeFollow>("EyeFollow"),
        entityRow<MisteryBoxRandomAction>("MisteryBoxRandomAction"),
        entityRow<FollowHeroRoomRay>("FollowHeroRoomRay"),
        entityRow<CauldronWitch>("CauldronWitch"),
        entityRow<MusicDisordered>("MusicDisordered"),
    };
    return table;
}
template <class Behaviour>
std::pair<const std::string, Imports::LevelBehaviourFactory> levelRow() {
    // The short name comes from the class itself, so a level behaviour needs a public NAME and a
    // constructor callable without arguments.
    return {std::string(Imports::PACKAGE) + Behaviour::NAME, [] { return std::make_unique<Behaviour>(); }};
}

std::map<std::string, Imports::LevelBehaviourFactory>& levelBehaviours() {
    static std::map<std::string, Imports::LevelBehaviourFactory> table{
        levelRow<LibraryFloor>(),
        levelRow<MonumentFloor>(),
        levelRow<LavaRoom>(),
        levelRow<GiantRoom>(),
    };
    return table;
}
}  // namespace

std::unique_ptr<BasicFunctionality> Imports::createEntityBehaviour(const std::string& qualifiedName,
                                                                   entities::components::EntityComposer* entity) {
    const auto found = entityBehaviours().find(qualifiedName);
    // A row can hold an empty factory, and calling an empty std::function throws, so such a row
    // counts as an unknown name.
    if (found == entityBehaviours().end() || !found->second) return nullptr;
    return found->second(entity);
}

bool Imports::hasEntityBehaviour(const std::string& qualifiedName) {
    const auto found = entityBehaviours().find(qualifiedName);
    // The same test as in createEntityBehaviour: true means there is a factory to call.
    return found != entityBehaviours().end() && found->second;
}

void Imports::registerEntityBehaviour(const std::string& qualifiedName, EntityBehaviourFactory factory) {
    // Replacing a built-in row discards its factory; unregistering the name afterwards removes the
    // row and does not bring the built-in one back.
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

// Erasing a name that has no row does nothing.
void Imports::unregisterLevelBehaviour(const std::string& qualifiedName) { levelBehaviours().erase(qualifiedName); }

}  // namespace orvanta::levels::specialFunctionalities
