#pragma once

#include <optional>
#include <string>
#include <utility>

namespace orvanta::data::inventory {

// The definition of one inventory item of a place.
class InventoryItemsData {
public:
    InventoryItemsData(std::string name, std::optional<std::string> asset, bool pickedByDefault, bool isExtra = false,
                       bool hasLogic = false)
        : asset(std::move(asset)),
          name(std::move(name)),
          pickedByDefault(pickedByDefault),
          isExtra(isExtra),
          hasLogic(hasLogic) {}

    // The icon asset's name; none for an item without icon.
    std::optional<std::string> asset;
    std::string name;
    bool pickedByDefault;
    bool isExtra;
    // Whether the item counts as held is decided by the rule in logic.
    bool hasLogic;
    std::optional<std::string> logic;
};

}  // namespace orvanta::data::inventory
