#pragma once

#include <cstdint>

#include "platform/core/Convert.h"

namespace orvanta::data::entity {

// Where the hero meets an entity: a stretch of one ground line.
class ColliderData {
public:
    explicit ColliderData(std::int32_t ground = 0, double initGlobal = 0, double length = 0)
        : ground(ground),
          initGlobal(platform::core::Convert::toInt32(initGlobal)),
          length(platform::core::Convert::toInt32(length)) {}

    std::int32_t ground;
    // Stays 0 unless the data gives a negative id.
    std::int32_t colliderId = 0;
    std::int32_t initial = 0;
    std::int32_t initGlobal;
    std::int32_t length;
};

}  // namespace orvanta::data::entity
