#include "orvanta/levels/status/InventoryLogicItem.h"

#include <utility>

namespace orvanta::levels::status {

InventoryLogicItem::InventoryLogicItem(int idx, std::string name, const std::string& logic)
    : InventoryItem(idx, std::move(name)) {
    parseLogic(logic);
    hasLogic = true;
}
bool InventoryLogicItem::isPicked() const { return false; }
void InventoryLogicItem::parseLogic(const std::string& /*logic*/) {}

}  // namespace orvanta::levels::status
