#pragma once

#include <string>
#include <utility>

namespace orvanta::data::entity {

// An item a state puts into the inventory.
class StoredItemsData {
public:
    explicit StoredItemsData(std::string item, bool show = true) : show(show), item(std::move(item)) {}

    // The pick is shown on the inventory bar.
    bool show;
    std::string item;
};

}  // namespace orvanta::data::entity
