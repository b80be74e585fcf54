#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvanta::data::entity {

// The ground line a state moves the hero to, and the direction given with it.
class GroundChangerData {
public:
    explicit GroundChangerData(std::int32_t toGround) : toGround(toGround) {}

    std::int32_t toGround;
    std::optional<std::string> toGroundDirection;
};

}  // namespace orvanta::data::entity
