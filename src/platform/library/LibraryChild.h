#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Timeline.h"

namespace platform::library {

// A child instance inside a symbol of a resource library, as written and as read.
struct LibraryChild {
    enum class Kind { Bitmap, Rectangle, Symbol };
    Kind kind = Kind::Bitmap;
    // Bitmap: the bitmap's name. Symbol: the symbol's class name.
    std::string ref;
    // Rectangle: its colour (unmultiplied 0xAARRGGBB) and size, from its origin.
    std::uint32_t color = 0xFF000000;
    double width = 0;
    double height = 0;
    // The instance name ("" for none).
    std::string name;
    // The frame ranges on which the child is present, with its placement there.
    std::vector<display::Timeline::Placement> placements;
};

}  // namespace platform::library
