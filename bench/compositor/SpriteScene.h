#pragma once

#include <vector>

#include "compositor/PaintedSprite.h"

namespace compositor {

inline constexpr int kSpriteCount = 400;

// The busy frame: 400 sprites of 32..256 pixels, scaled, turned, some mirrored, at part
// alpha, covering the frame about three times.
struct SceneSpec {
    std::vector<SpriteSpec> sprites;
    double overdraw = 0;  // sprite area over frame area
};

SceneSpec makeScene();

}  // namespace compositor
