#include "orvanta/levels/status/InventoryItem.h"

#include <utility>

namespace orvanta::levels::status {

InventoryItem::InventoryItem(int idx, std::string name) : idx(idx), name(std::move(name)) {}
std::optional<std::string> InventoryItem::asset() const { return std::nullopt; }
bool InventoryItem::isExtra() const { return false; }
void InventoryItem::picked() { status_ = PICKED; }
void InventoryItem::used() { status_ = USED; }
bool InventoryItem::isPicked() const { return status_ == PICKED; }

}  // namespace orvanta::levels::status
