#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clips_tool {

// How each compiled-in clip sounds: one mono loop at 44.1 kHz per clip name.
class ClipRecipes {
public:
    struct Clip {
        std::string name;
        std::vector<std::int16_t> samples;
    };

    // Every clip, in a fixed order.
    static std::vector<Clip> all();
};

}  // namespace clips_tool
