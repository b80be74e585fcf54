#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvanta::data {

// A camera start position of a scene and the conditions under which it is chosen.
class CameraPosData {
public:
    CameraPosData(std::int32_t x, std::int32_t y, std::int32_t variation) : x(x), y(y), cameraVariation(variation) {}

    std::int32_t x;
    std::int32_t y;
    // A previous scene's level name or "All"; none when not given.
    std::optional<std::string> level;
    // An inventory item; none when not given.
    std::optional<std::string> item;
    // Read only with an item.
    bool isKept = false;
    std::int32_t cameraVariation;
};

}  // namespace orvanta::data
