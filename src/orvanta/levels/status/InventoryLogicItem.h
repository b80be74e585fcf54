#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orvanta/levels/status/InventoryItem.h"

namespace orvanta::levels::status {

// An item whose picked state is computed at every question from other items and from
// the states of running entities; its own status is never read.
class InventoryLogicItem : public InventoryItem {
public:
    static constexpr int ITEM = 0;
    static constexpr int STATE = 1;

    InventoryLogicItem(int idx, std::string name, const std::string& logic);

    bool isExtra() const override { return false; }
    // False at the first condition that fails. An entity name the running level does
    // not know is reported and fails its condition; an entity that is not running
    // (no level runs) fails it too.
    bool isPicked() const override;
    // Rules joined by "/": "0,sense,item" or "1,sense,entity,state"; sense "1" holds.
    // An item rule without an item is reported and dropped.
    void parseLogic(const std::string& logic);

private:
    struct EntityInState {
        std::string entity;
        std::string state;
    };

    // The running entity's current state; nothing when the entity cannot be found.
    static std::optional<std::string> currentStateOf(const std::string& entityName);

    std::vector<std::string> gotItems_;
    std::vector<std::string> missingItems_;
    std::vector<EntityInState> currentState_;
    std::vector<EntityInState> missingState_;
};

}  // namespace orvanta::levels::status
