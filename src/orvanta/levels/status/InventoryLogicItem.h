#pragma once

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
    bool isPicked() const override;
    // Rules joined by "/": "0,sense,item" or "1,sense,entity,state"; sense "1" holds.
    void parseLogic(const std::string& logic);

private:
    std::vector<std::string> gotItems_;
    std::vector<std::string> missingItems_;
    std::vector<std::string> currentState_;
    std::vector<std::string> missingState_;
};

}  // namespace orvanta::levels::status
