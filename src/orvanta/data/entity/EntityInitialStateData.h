#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/data/entity/InitItemData.h"

namespace orvanta::data::entity {

// A rule choosing an entity's initial state from the previous scene and the items held.
class EntityInitialStateData {
public:
    EntityInitialStateData(std::optional<std::string> from, std::optional<std::string> state)
        : state(std::move(state)), from(std::move(from)) {}

    std::optional<std::string> state;
    // A level name, or "All" for any previous scene.
    std::optional<std::string> from;
    // Items that must all be held; meaningful when hasItems.
    std::vector<std::shared_ptr<InitItemData>> items;
    bool hasItems = false;
    // Rules are tried in ascending priority.
    std::int32_t priority = 0;
};

}  // namespace orvanta::data::entity
