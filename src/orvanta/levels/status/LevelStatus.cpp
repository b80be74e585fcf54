/*
 * Keeps a table from scene name to entity name to the state that entity was left in. Storing walks
 * the entities, applies the end of each one's current state to the inventory, and records the
 * state that follows. Both storing and looking up use the scene that MainData names at that
 * moment, so levelData must still point to the scene meant when either is called.
 */
#include "orvanta/levels/status/LevelStatus.h"

#include "com/kovra/errors/throwError.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityUtils.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "platform/core/Singleton.h"

namespace orvanta::levels::status {

using entities::components::EntityComposer;

LevelStatus& LevelStatus::getInstance() {
    return *platform::core::Singleton<LevelStatus>::instance({.dispose = [](LevelStatus& status) { status.clear(); }});
}

LevelStatus::LevelStatus(const SingletonEnforcer* singletonEnforcer) : inventory(std::make_unique<InventoryStatus>()) {
    if (singletonEnforcer == nullptr) com::kovra::errors::throwError("this is a singleton");
}

void LevelStatus::clear() {
    levelStates_.reset();
    // The inventory pointer is const, so the same object is disposed in place rather than
    // replaced.
    inventory->dispose();
    firstScene.clear();
    previousLevel.clear();
}

void LevelStatus::storeLevel(const std::vector<std::shared_ptr<EntityComposer>>& entities) {
    const auto& levelData = data::MainData::levelData;
    if (levelData == nullptr) {
        com::kovra::errors::throwError("scene stored without a running level");
        return;
    }
    // A copy, because levelData is a reference to shared data and listeners run before the name is
    // used below.
    const std::string level = levelData->level;
    // Built apart and put in place at the end: the inventory's listeners run while the
    // states are worked out.
    std::map<std::string, std::string> states;
    for (const auto& entity : entities) {
        if (entity == nullptr) continue;
        // With two entities of one name the later state is kept, though the end items of both have
        // been applied.
        states[entity->name()] = stateToStore(*entity);
    }
    // The scene's whole map is replaced below, so an entity absent this time loses the state from
    // an earlier visit.
    if (!levelStates_) levelStates_.emplace();
    (*levelStates_)[level] = std::move(states);
}

// Changes the inventory as well as giving an answer, so each call applies the end items again. An
// entity in "closed" whose completion leads to "open" is stored as "open".
std::string LevelStatus::stateToStore(EntityComposer& entity) {
    const auto state = entity.getCurrentStateData();
    if (state != nullptr) {
        if (state->hasStoredEnd) {
            for (const auto& stored : state->storedItemsEnd) {
                if (stored != nullptr) inventory->pickItem(*stored);
            }
        }
        // Comes after the picking, so an item in both lists is picked before it is used.
        if (state->hasUsedEnd) {
            for (const std::string& item : state->usedItemsEnd) inventory->usedItem(item);
        }
        if (state->hasOnCompleteActions) {
            const auto target = entities::components::EntityUtils::onCompleteAction(entity);
            // A missing or empty target falls through to the current state.
            if (target && !target->empty()) return *target;
        }
    }
    return entity.getCurrentState();
}

std::optional<std::string> LevelStatus::getEntityState(const std::string& entityId) const {
    const auto& levelData = data::MainData::levelData;
    if (!levelStates_ || levelData == nullptr) return std::nullopt;
    const auto level = levelStates_->find(levelData->level);
    if (level == levelStates_->end()) return std::nullopt;
    const auto state = level->second.find(entityId);
    if (state == level->second.end()) return std::nullopt;
    return state->second;
}

}  // namespace orvanta::levels::status
