#pragma once

#include <cstdint>
#include <vector>

#include "compositor/UnitRandom.h"

namespace compositor {

// A channel value rounded and held to 0..255.
std::uint32_t channel(double v);

// One sprite of art and where it stands: both pixel forms of the same picture, so that
// SDL and ours draw the same thing.
struct SpriteSpec {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> straight;       // unmultiplied 0xAARRGGBB, for SDL
    std::vector<std::uint32_t> premultiplied;  // the same pixels, for our bitmaps
    double centerX = 0;
    double centerY = 0;
    double scale = 1;
    bool mirrored = false;
    double rotation = 0;  // degrees, clockwise on screen
    double alpha = 1;
};

// Rasterised art: an ellipse with a soft, anti-aliased rim, a shaded body and a few stripes,
// so that filtering shows and the edges blend. Fills `s`'s pixels at its size.
void paintSprite(SpriteSpec& s, UnitRandom& random);

}  // namespace compositor
