#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/data/inventory/InventoryItemsData.h"

namespace platform::io {
class XmlNode;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::inventory {

// The item definitions of a place, in file order, followed by the fixed "autotest" item.
// An item without a name, a logic rule asking for an item the inventory lacks, and a flag
// or a rule's kind that is none of its values, are reported to the file's gathering
// (RejectedRecords); the item without a name is left out.
class InventoryData {
public:
    // What a logic rule of an item asks of an entity's state.
    struct StateCondition {
        std::string item;
        std::string entity;
        std::string state;
    };

    InventoryData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);

    const std::vector<std::shared_ptr<InventoryItemsData>>& items() const { return items_; }
    // The item a name stands for, in play and in the checks alike: the last of the name
    // (a later definition overrides an earlier one). Null for a name none has.
    const InventoryItemsData* itemByName(std::string_view name) const;
    // Whether the definitions came from a file: a place whose file could not be read has
    // none but the fixed item.
    bool wasRead() const { return read_; }
    void parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);
    // Every rule of the items' logic on an entity's state, in file order: the entities
    // live in the place's scenes, which check them.
    std::vector<StateCondition> stateConditions() const;
    // Appends a definition and answers its index.
    std::int32_t addItem(const std::string& name, const std::optional<std::string>& asset, bool pickedByDefault,
                         bool isExtra = false, bool hasLogic = false);

private:
    // A logic rule of this kind asks for an entity's state, which another scene of the
    // place may hold: only the item rules are the inventory's own to check.
    static constexpr std::int32_t STATE_RULE = 1;

    // A rule asking for an item the inventory lacks can never hold.
    void reportUnknownLogicItems(com::kovra::errors::RejectedRecords& rejected) const;

    std::vector<std::shared_ptr<InventoryItemsData>> items_;
    bool read_ = false;
};

}  // namespace orvanta::data::inventory
