#pragma once

#include <cstdint>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

// The pictures on the title's menu items and dialogs, in place of words: white shapes
// with a dark outline that read on any button colour and at the smallest device's scale.
class MenuIcons {
public:
    enum class Icon { Credits, Cloud, Restart, Microblog, SocialNetwork, Trailer, Achievements, Yes, No };

    // The icon centred in a square picture of `size` pixels, clear around it.
    static platform::io::PixelBuffer picture(Icon icon, int size, std::uint32_t outline);

    // Whether the icon's white covers the point (u, v) of its box, both from -1 to 1.
    static bool covers(Icon icon, double u, double v);
};

}  // namespace tools::content
