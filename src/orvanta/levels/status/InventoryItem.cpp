#include "orvanta/levels/status/InventoryItem.h"

#include <utility>

#include "orvanta/data/MainData.h"
#include "orvanta/data/inventory/InventoryData.h"

namespace orvanta::levels::status {

namespace {
// The item's definition in the place's current inventory data; null when there is no
// data or the data has no entry at that position.
const data::inventory::InventoryItemsData* definitionAt(int idx) {
    const auto& data = data::MainData::inventoryData;
    if (data == nullptr || idx < 0 || static_cast<std::size_t>(idx) >= data->items().size()) return nullptr;
    return data->items()[static_cast<std::size_t>(idx)].get();
}
}  // namespace

InventoryItem::InventoryItem(int idx, std::string name) : idx(idx), name(std::move(name)) {}

const data::inventory::InventoryItemsData* InventoryItem::definition() const { return definitionAt(idx); }

std::optional<std::string> InventoryItem::asset() const {
    const auto* definition = definitionAt(idx);
    return definition != nullptr ? definition->asset : std::nullopt;
}

bool InventoryItem::isExtra() const {
    const auto* definition = definitionAt(idx);
    return definition != nullptr && definition->isExtra;
}

void InventoryItem::picked() { status_ = PICKED; }
void InventoryItem::used() { status_ = USED; }
bool InventoryItem::isPicked() const { return status_ == PICKED; }

}  // namespace orvanta::levels::status
