/*
 * Matches the current state's completion actions, in their order, against the level's shared
 * inventory. Asking is not free of effects, because the chosen action may use up its item.
 */
#include "orvanta/levels/entities/components/EntityUtils.h"

#include "orvanta/data/entity/ActionItemData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels::entities::components {

std::optional<std::string> EntityUtils::onCompleteAction(const EntityComposer& entity) {
    const auto& state = entity.getCurrentStateData();
    if (state == nullptr) return std::nullopt;
    auto& inventory = *status::LevelStatus::getInstance().inventory;
    for (const auto& action : state->onCompleteActions) {
        if (action == nullptr) continue;
        const bool needsNoItem = !action->item || action->item->empty();
        if (!needsNoItem) {
            if (!inventory.isPicked(*action->item)) continue;
            if (!action->isKept) inventory.usedItem(*action->item);
        }
        // Ends the walk, so later actions keep their items. Given key to "open", then no item to
        // "shut", a picked key yields "open", otherwise "shut".
        return action->nextState;
    }
    return std::nullopt;
}

}  // namespace orvanta::levels::entities::components
