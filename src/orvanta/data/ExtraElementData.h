#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace orvanta::data {

// A collectable extra; its name is also the name of the inventory item standing for it.
class ExtraElementData {
public:
    ExtraElementData(std::int32_t i, std::string name) : i(i), name(std::move(name)) {}

    // The pictures of its cell on the extras screen: once it is found "Icon_" + name,
    // until then "IconShadow_" + name.
    std::string foundPicture() const { return "Icon_" + name; }
    std::string shadowPicture() const { return "IconShadow_" + name; }

    std::int32_t i;
    std::string name;
};

}  // namespace orvanta::data
