#pragma once

#include <cstdint>
#include <memory>

namespace platform::display {
class BitmapData;
}

namespace app::demo {

// Procedurally drawn pictures for the demo: no art file of any kind is used.
class DemoArt {
public:
    // A vertical sea-to-sand gradient of the given size.
    static std::shared_ptr<platform::display::BitmapData> backdrop(int width, int height);
    // A soft-edged disc of one colour (0xRRGGBB) on transparency.
    static std::shared_ptr<platform::display::BitmapData> disc(int size, std::uint32_t rgb);
    // A two-colour checkerboard with a transparent notch in its top-left corner.
    static std::shared_ptr<platform::display::BitmapData> tile(int size, std::uint32_t rgbA, std::uint32_t rgbB);
    // A ring with an arrow-like wedge, so that rotation and mirroring can be seen.
    static std::shared_ptr<platform::display::BitmapData> compass(int size, std::uint32_t rgb);
};

}  // namespace app::demo
