#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace orvanta::data {

// A collectable extra; its name is also the name of the inventory item standing for it.
class ExtraElementData {
public:
    ExtraElementData(std::int32_t i, std::string name) : i(i), name(std::move(name)) {}

    std::int32_t i;
    std::string name;
};

}  // namespace orvanta::data
