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

    // The pictures the game asks its libraries for, each named from the asset; none for an
    // item without one (no asset, or an empty one).
    // In the inventory bar: "Icon_" + asset, "Icon_Extra_" + asset for an extra (a logic
    // item is never one).
    std::optional<std::string> barPicture() const;
    // In an action bubble that names the item: "Icon_" + asset, extra or not.
    std::optional<std::string> bubblePicture() const;
    // Flying in as the item is given: "IconBig_" + asset.
    std::optional<std::string> bigPicture() const;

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
