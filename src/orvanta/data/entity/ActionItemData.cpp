/*
 * Builds an action, leaving its item unset for the three spellings of "no item", so readers need
 * test only for presence.
 */
#include "orvanta/data/entity/ActionItemData.h"

#include <utility>

namespace orvanta::data::entity {

ActionItemData::ActionItemData(const std::optional<std::string>& item, std::optional<std::string> nextState, bool keeps,
                               std::int32_t i)
    : IndexData(i), nextState(std::move(nextState)), isKept(keeps) {
    if (item && !item->empty() && *item != "null") this->item = item;
}

}  // namespace orvanta::data::entity
