/*
 * Holds the items of the place being played and tells listeners when they are picked or used.
 * init() must run first, as it creates the table that the other methods look items up in. A pick
 * changes the item's status, then goes down one of three paths: extras are gathered for the saved
 * game, the final item only signals, and ordinary items join the ordered pick list. Using an item
 * takes it off that list again.
 */
#include "orvanta/levels/status/InventoryStatus.h"

#include <algorithm>

#include "com/kovra/errors/throwError.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/levels/status/IExtrasStatus.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryLogicItem.h"
#include "platform/core/NameLookups.h"

namespace orvanta::levels::status {

using com::kovra::errors::throwError;

namespace {
constexpr const char* FINAL_ITEM = "Final";
}

InventoryStatus::InventoryStatus()
    : hasExtra(std::make_unique<platform::core::Signal<const std::string&>>()),
      hasFinal(std::make_unique<platform::core::Signal<>>()),
      hasItem(std::make_unique<platform::core::Signal<const std::string&>>()) {}

const std::map<std::string, std::shared_ptr<InventoryItem>>& InventoryStatus::allItems() const {
    // The method returns a reference, so the uninitialised case needs an empty map that outlives
    // the call.
    static const std::map<std::string, std::shared_ptr<InventoryItem>> none;
    return inventory_ ? *inventory_ : none;
}

// The signal objects stay and only lose their listeners, so they can be connected to again. The
// extras' count and list are kept too, until init() resets them.
void InventoryStatus::dispose() {
    itemsPicked_.clear();
    unknownReported_.clear();
    inventory_.reset();
    hasExtra->removeAll();
    hasFinal->removeAll();
    hasItem->removeAll();
}

void InventoryStatus::saveExtras(IExtrasStatus& status) {
    if (extrasStored.empty()) return;
    bool anyNew = false;
    for (const std::string& id : extrasStored) {
        // Every id is handed over, even after a new one was found; the flag only decides whether
        // the single save at the end is needed.
        if (status.storeExtra(id)) anyNew = true;
    }
    if (anyNew) status.saveExtras();
}

void InventoryStatus::init() {
    // The table is created before the data is checked, so an inventory without data still counts
    // as initialised, merely empty.
    inventory_.emplace();
    itemsPicked_.clear();
    unknownReported_.clear();
    extrasNumber = 0;
    extrasStored.clear();
    const auto& data = data::MainData::inventoryData;
    if (data == nullptr) {
        throwError("inventory set up without inventory data");
        return;
    }
    const auto& entries = data->items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (entry == nullptr) continue;
        if (entry->isExtra) ++extrasNumber;
        // One item a name: the one the records answer for it, which the checks find too.
        if (data->itemByName(entry->name) != entry.get()) continue;
        // The index is the entry's place in the data, not a running count of added items, because
        // InventoryItem finds its definition by that place. Skipped entries therefore must not
        // shift it.
        addItem(static_cast<int>(i), entry->name, entry->pickedByDefault, entry->hasLogic, entry->logic);
    }
}

void InventoryStatus::addItem(int id, const std::string& name, bool isPicked, bool hasLogic,
                              const std::optional<std::string>& logic) {
    // Only init() sets the table up, so that the level sees an uninitialised inventory
    // as exactly that.
    if (!inventory_) {
        throwError("inventory item added before the inventory is set up: " + name);
        return;
    }
    std::shared_ptr<InventoryItem> item;
    if (hasLogic) {
        item = std::make_shared<InventoryLogicItem>(id, name, logic.value_or(""));
    } else {
        item = std::make_shared<InventoryItem>(id, name);
    }
    // Only the status is set: an item picked by default is not entered in itemsPicked_ and raises
    // no signal. For a logic item it changes nothing, as its isPicked() ignores the status.
    if (isPicked) item->picked();
    (*inventory_)[name] = std::move(item);
}

std::shared_ptr<InventoryItem> InventoryStatus::getItem(const std::string& id) const {
    if (!inventory_) return nullptr;
    // While lookups are being recorded, the id is noted together with the inventory file it should
    // be in, whether or not the table has it.
    if (platform::core::NameLookups::recording()) {
        const auto& level = data::MainData::levelData;
        const auto& files = level != nullptr ? level->filesData() : nullptr;
        if (files != nullptr && !files->inventoryData.empty()) {
            platform::core::NameLookups::record("item",
                                                data::DamageNotice::fileName(level->path + files->inventoryData), id);
        }
    }
    const auto found = inventory_->find(id);
    return found == inventory_->end() ? nullptr : found->second;
}

void InventoryStatus::pickItem(const data::entity::StoredItemsData& storeItem) {
    const std::string& id = storeItem.item;
    const auto item = getItem(id);
    if (item == nullptr) {
        throwError("Item non existent");
        return;
    }
    // A repeated pick ends here, so it neither signals nor lists the item twice.
    if (item->isPicked()) return;
    // The status changes before any signal goes out, so a listener that asks about a plain item
    // already finds it picked.
    item->picked();
    if (item->isExtra()) {
        extrasStored.push_back(id);
        hasExtra->dispatch(id);
    } else if (id == FINAL_ITEM) {
        hasFinal->dispatch();
    } else {
        itemsPicked_.push_back(id);
        // Listeners hear of a hidden pick as well, but the empty id keeps them from learning which
        // item it was.
        hasItem->dispatch(storeItem.show ? id : std::string());
    }
}

void InventoryStatus::usedItem(const std::string& id) {
    const auto item = getItem(id);
    if (item == nullptr) {
        throwError("Item non existent: " + id);
        return;
    }
    // Whether the item was picked before is not checked. A plain item no longer counts as picked
    // afterwards, so it can be picked again.
    item->used();
    // The id leaves the list before the signal, so that listeners reading itemsPicked() no longer
    // see it.
    clearItem(id);
    hasItem->dispatch(std::string());
}

bool InventoryStatus::isPicked(const std::string& id) const {
    const auto item = getItem(id);
    if (item == nullptr) {
        // insert() reports true only for an id not yet in the set, which limits the report to the
        // first question. The set is mutable so that this const method can note it.
        if (unknownReported_.insert(id).second) throwError("Item non existent: " + id);
        return false;
    }
    return item->isPicked();
}

void InventoryStatus::clearItem(const std::string& id) {
    const auto found = std::find(itemsPicked_.begin(), itemsPicked_.end(), id);
    // An id not in the list is no error: extras, the final item and items picked by default never
    // enter it through those paths.
    if (found != itemsPicked_.end()) itemsPicked_.erase(found);
}

}  // namespace orvanta::levels::status
