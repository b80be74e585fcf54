#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/data/inventory/InventoryItemsData.h"

namespace platform::io {
class XmlNode;
}

namespace orvanta::data::inventory {

// The item definitions of a place, in file order, followed by the fixed "autotest" item.
class InventoryData {
public:
    explicit InventoryData(const platform::io::XmlNode& xmlData);

    const std::vector<std::shared_ptr<InventoryItemsData>>& items() const { return items_; }
    void parseData(const platform::io::XmlNode& xmlData);
    // Appends a definition and answers its index.
    std::int32_t addItem(const std::string& name, const std::optional<std::string>& asset, bool pickedByDefault,
                         bool isExtra = false, bool hasLogic = false);

private:
    std::vector<std::shared_ptr<InventoryItemsData>> items_;
};

}  // namespace orvanta::data::inventory
