/*
 * Tests an entity's start rules in order: the scene just left must match the rule, and each item
 * the rule lists must be picked. It reads the shared level data and level status, so both must be
 * set up before the call. Taking a rule can use up items, so a second call for the same entity may
 * answer differently.
 */
#include "orvanta/levels/entities/components/InitialStateSetter.h"

#include <vector>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityInitialStateData.h"
#include "orvanta/data/entity/InitItemData.h"
#include "orvanta/levels/PreviousSceneNames.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels::entities::components {

std::optional<std::string> InitialStateSetter::getInitialState(int id) {
    auto& levelStatus = status::LevelStatus::getInstance();
    // The rules apply only on arrival from another scene of the place.
    if (levelStatus.previousLevel.empty()) return std::nullopt;
    const auto& level = data::MainData::levelData;
    // The id is an index into the level's entity list: with 5 entities, 0 to 4 are valid and 5
    // yields nothing.
    if (level == nullptr || id < 0 || id >= static_cast<int>(level->entities().size())) return std::nullopt;
    const auto& entity = level->entities()[static_cast<std::size_t>(id)];
    if (entity == nullptr || !entity->hasInitialStates()) return std::nullopt;

    auto& inventory = *levelStatus.inventory;
    for (const auto& rule : entity->initialStates) {
        if (rule == nullptr) continue;
        if (!PreviousSceneNames::isPrevious(*level, *entity, *rule, levelStatus.previousLevel)) continue;
        // Collected first because a later item may still fail the rule: with a key picked but a
        // lamp missing, the key must not be lost.
        std::vector<std::string> toUse;
        bool holds = true;
        if (rule->hasItems) {
            for (const auto& item : rule->items) {
                if (item == nullptr) continue;
                if (!inventory.isPicked(item->id)) {
                    holds = false;
                    break;
                }
                if (item->isUsed) toUse.push_back(item->id);
            }
        }
        if (!holds) continue;
        // Used up only now that the rule is taken.
        for (const std::string& item : toUse) inventory.usedItem(item);
        return rule->state;
    }
    return std::nullopt;
}

}  // namespace orvanta::levels::entities::components
