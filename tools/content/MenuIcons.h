#pragma once

#include <cstdint>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

// The pictures in place of words: on the title's menu heads and items, on the dialogs and
// in the action bubbles. Light shapes with a dark outline read on any button colour and at
// the smallest device's scale.
class MenuIcons {
public:
    enum class Icon {
        Credits,
        Cloud,
        Restart,
        Microblog,
        SocialNetwork,
        Trailer,
        Achievements,
        Yes,
        No,
        Settings,
        Share,
        Use,
        Up,
        Down,
        Left,
        Right,
        Exit
    };

    // The icon centred in a square picture of `size` pixels, clear around it.
    static platform::io::PixelBuffer picture(Icon icon, int size, std::uint32_t outline, std::uint32_t fill = 0xFFFFFF);

    // Whether the icon's white covers the point (u, v) of its box, both from -1 to 1.
    static bool covers(Icon icon, double u, double v);
};

}  // namespace tools::content
