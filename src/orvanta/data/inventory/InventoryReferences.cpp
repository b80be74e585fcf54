#include "orvanta/data/inventory/InventoryReferences.h"

#include <algorithm>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/EntityNames.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/inventory/InventoryData.h"

namespace orvanta::data::inventory {

void InventoryReferences::report(const InventoryData& inventory, const LevelData& scene, const ExtraData* extras,
                                 com::kovra::errors::RejectedRecords& rejected) {
    const auto& entities = scene.entities();
    for (const auto& condition : inventory.stateConditions()) {
        // The rule asks about the last entity of the name, as the scene's lookup finds it.
        const auto found = std::find_if(entities.rbegin(), entities.rend(), [&condition](const auto& entity) {
            return entity != nullptr && entity->name() == condition.entity;
        });
        if (found == entities.rend() || EntityNames::isStateOf(**found, condition.state)) continue;
        rejected.report("the logic of the item " + condition.item + " asks for " + condition.entity + " in " +
                        condition.state + ", a state it does not have");
    }
    if (extras == nullptr || extras->extras.empty()) return;
    for (const auto& item : inventory.items()) {
        if (item == nullptr || !item->isExtra || extras->hasExtra(item->name)) continue;
        rejected.report("the extra " + item->name + " is not in the extras data");
    }
}

}  // namespace orvanta::data::inventory
