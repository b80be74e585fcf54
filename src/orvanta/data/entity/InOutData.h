#pragma once

#include <cstdint>

namespace orvanta::data::entity {

// A walk point of the hero: a position on a ground line and the facing there.
class InOutData {
public:
    explicit InOutData(std::int32_t position = 0, std::int32_t ground = 0, std::int32_t direction = 1,
                       bool noWalk = false)
        : position(position), ground(ground), direction(direction), noWalk(noWalk) {}

    std::int32_t position;
    std::int32_t ground;
    std::int32_t direction;
    // Entry points only: the hero is hidden at once instead of walking there.
    bool noWalk;
};

}  // namespace orvanta::data::entity
