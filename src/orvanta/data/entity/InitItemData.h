#pragma once

#include <string>
#include <utility>

namespace orvanta::data::entity {

// An item an initial-state rule needs, and whether the rule uses it up.
class InitItemData {
public:
    InitItemData(std::string id, bool isUsed) : id(std::move(id)), isUsed(isUsed) {}

    std::string id;
    bool isUsed;
};

}  // namespace orvanta::data::entity
