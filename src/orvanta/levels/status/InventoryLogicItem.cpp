/*
 * Computes whether an item counts as picked from rules on other items and on entity states.
 * Parsing sorts the rules into four lists, by item or state and by whether the condition must hold
 * or must not; isPicked() then requires every entry of all four. Nothing is cached, so the answer
 * follows the inventory and the entities as they change.
 */
#include "orvanta/levels/status/InventoryLogicItem.h"

#include <algorithm>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/SplitList.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/Convert.h"

namespace orvanta::levels::status {

using com::kovra::errors::throwError;

InventoryLogicItem::InventoryLogicItem(int idx, std::string name, const std::string& logic)
    : InventoryItem(idx, std::move(name)) {
    parseLogic(logic);
    hasLogic = true;
}

void InventoryLogicItem::parseLogic(const std::string& logic) {
    // Emptying the lists first makes a second parse replace the earlier rules instead of adding to
    // them.
    gotItems_.clear();
    missingItems_.clear();
    currentState_.clear();
    missingState_.clear();
    for (const std::string& ruleText : platform::core::Convert::split(logic, "/")) {
        const data::SplitList rule(ruleText, ",");
        // Fields count from 1. "0,1,Key/1,0,Door,Open" puts Key into gotItems_ and the pair Door,
        // Open into missingState_, so the item counts as picked while Key is held and Door is in
        // some state other than Open.
        const bool holds = rule.is(2, "1");
        // Any kind other than STATE falls through and is read as an item rule.
        if (platform::core::Convert::toWholeNumber(rule.textOrEmpty(1)) == STATE) {
            EntityInState condition{rule.textOrEmpty(3), rule.textOrEmpty(4)};
            (holds ? currentState_ : missingState_).push_back(std::move(condition));
            continue;
        }
        // Such a rule would ask about an item no inventory can hold.
        if (rule.textOrEmpty(3).empty()) {
            throwError("inventory logic rule without an item in " + name + ": " + ruleText);
            continue;
        }
        (holds ? gotItems_ : missingItems_).push_back(rule.textOrEmpty(3));
    }
}

std::optional<std::string> InventoryLogicItem::currentStateOf(const std::string& entityName) {
    const auto& level = data::MainData::levelData;
    // The level's name lookup answers the first entity for a name it lacks; a rule about
    // an entity the level does not have must not test some other entity instead.
    const bool known = level != nullptr && std::any_of(level->entities().begin(), level->entities().end(),
                                                       [&entityName](const auto& entity) {
                                                           return entity != nullptr && entity->name() == entityName;
                                                       });
    // This test also guards the use of `level` below, since `known` is false when no level is
    // loaded.
    if (!known) {
        throwError("inventory logic names an unknown entity: " + entityName);
        return std::nullopt;
    }
    const auto composer = AppCommunicationHelper::getEntityComposer(level->getIdByName(entityName));
    if (composer == nullptr) return std::nullopt;
    return composer->getCurrentState();
}

// All conditions are joined by "and", so an item with four empty lists counts as picked. A named
// item may itself have logic and is then evaluated in turn, so rules must not refer to each other
// in a circle.
bool InventoryLogicItem::isPicked() const {
    const InventoryStatus& inventory = *LevelStatus::getInstance().inventory;
    for (const std::string& item : gotItems_) {
        if (!inventory.isPicked(item)) return false;
    }
    for (const std::string& item : missingItems_) {
        if (inventory.isPicked(item)) return false;
    }
    for (const EntityInState& condition : currentState_) {
        const auto state = currentStateOf(condition.entity);
        if (!state || *state != condition.state) return false;
    }
    for (const EntityInState& condition : missingState_) {
        const auto state = currentStateOf(condition.entity);
        // An entity whose state cannot be read fails this negative condition too: not knowing the
        // state does not count as being out of it.
        if (!state || *state == condition.state) return false;
    }
    return true;
}

}  // namespace orvanta::levels::status
