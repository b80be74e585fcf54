#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvanta/data/entity/IndexData.h"

namespace orvanta::data::entity {

// One action of a bubble or of a state's end: the item it needs, the state it leads to
// and whether the item stays in the inventory.
class ActionItemData : public IndexData {
public:
    // An item that is missing, empty or "null" means the action needs none.
    ActionItemData(const std::optional<std::string>& item, std::optional<std::string> nextState, bool keeps,
                   std::int32_t i);

    std::optional<std::string> item;
    std::optional<std::string> nextState;
    bool isKept;
};

}  // namespace orvanta::data::entity
