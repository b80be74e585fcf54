/*
 * Checks names used by inventory items against the scenes and the extras data. The rule check adds
 * its findings to the gathering the caller passes in, while the extras check opens one of its own
 * for the inventory file, and only when an extra is missing.
 */
#include "orvanta/data/inventory/InventoryReferences.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/inventory/InventoryData.h"

namespace orvanta::data::inventory {

void InventoryReferences::reportRules(const InventoryData& inventory,
                                      const std::vector<std::shared_ptr<const LevelData>>& scenes, bool everySceneRead,
                                      com::kovra::errors::RejectedRecords& rejected) {
    for (const auto& condition : inventory.stateConditions()) {
        bool found = false;
        bool held = false;
        for (const auto& scene : scenes) {
            const entity::EntityData* entity = scene != nullptr ? scene->entityByName(condition.entity) : nullptr;
            if (entity == nullptr) continue;
            // Both flags gather over all scenes: an entity that lacks the state in one scene but
            // can reach it in another is not reported.
            found = true;
            // The rule compares the state the entity is in: the glow is none.
            held = held || entity->sends(condition.state);
        }
        const std::string asks = "the logic of the item " + condition.item + " asks for " + condition.entity;
        if (!found && everySceneRead) {
            rejected.report(asks + ", an entity no scene of the place has");
        } else if (found && !held) {
            rejected.report(asks + " in " + condition.state + ", a state it does not have");
        }
    }
}

void InventoryReferences::tellExtras(const InventoryData& inventory, const ExtraData* extras, const std::string& file) {
    if (extras == nullptr || extras->extras.empty()) return;
    std::vector<std::string> lost;
    for (const auto& item : inventory.items()) {
        if (item != nullptr && item->isExtra && !extras->hasExtra(item->name)) lost.push_back(item->name);
    }
    if (lost.empty()) return;
    // The return above guarantees a first element here. That first name stands in the headline,
    // and it is reported again with the others below; tell() comes last so that every report is
    // already gathered.
    FileRecords records({.whole = "the game", .part = "its extra " + lost.front(), .role = "its inventory"}, file);
    for (const std::string& name : lost) records.rejected().report("the extra " + name + " is not in the extras data");
    records.tell();
}

}  // namespace orvanta::data::inventory
