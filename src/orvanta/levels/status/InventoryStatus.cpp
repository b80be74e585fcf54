#include "orvanta/levels/status/InventoryStatus.h"

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/status/InventoryItem.h"

namespace orvanta::levels::status {

InventoryStatus::InventoryStatus()
    : hasExtra(std::make_unique<platform::core::Signal<const std::string&>>()),
      hasFinal(std::make_unique<platform::core::Signal<>>()),
      hasItem(std::make_unique<platform::core::Signal<const std::string&>>()) {}
const std::map<std::string, std::shared_ptr<InventoryItem>>& InventoryStatus::allItems() const {
    static const std::map<std::string, std::shared_ptr<InventoryItem>> none;
    return inventory_ ? *inventory_ : none;
}
void InventoryStatus::dispose() {}
void InventoryStatus::saveExtras() {}
void InventoryStatus::init() {}
void InventoryStatus::addItem(int /*id*/, const std::string& /*name*/, bool /*isPicked*/, bool /*hasLogic*/,
                              const std::optional<std::string>& /*logic*/) {}
std::shared_ptr<InventoryItem> InventoryStatus::getItem(const std::string& /*id*/) const { return nullptr; }
void InventoryStatus::pickItem(const data::entity::StoredItemsData& /*storeItem*/) {}
void InventoryStatus::usedItem(const std::string& /*id*/) {}
bool InventoryStatus::isPicked(const std::string& /*id*/) const { return false; }
void InventoryStatus::clearItem(const std::string& /*id*/) {}

}  // namespace orvanta::levels::status
