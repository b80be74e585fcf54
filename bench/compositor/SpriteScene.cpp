/*
 * Builds the busy scene from one fixed seed. The values come off a single random stream, which
 * paintSprite() is handed too, so adding, dropping or reordering a draw changes the sprites that
 * follow.
 */
#include "compositor/SpriteScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "compositor/Frame.h"
#include "compositor/UnitRandom.h"

namespace compositor {

namespace {
constexpr std::uint32_t kSeed = 0x5EED2436;
}  // namespace

SceneSpec makeScene() {
    UnitRandom random(kSeed);
    SceneSpec scene;
    double area = 0;
    for (int i = 0; i < kSpriteCount; ++i) {
        SpriteSpec s;
        // Small sprites outnumber big ones; the mix covers the frame about three times.
        const int side = 32 + static_cast<int>(224 * std::pow(random.next(), 1.5));
        s.width = side;
        // A side of 32 times 0.7 gives 22 and is raised to 32; 250 times 1.2 gives 300 and is cut
        // to 256.
        s.height = std::clamp(static_cast<int>(side * random.between(0.7, 1.3)), 32, 256);
        s.centerX = random.between(0, kFrameWidth);
        s.centerY = random.between(0, kFrameHeight);
        s.scale = random.between(0.5, 1.5);
        s.mirrored = random.next() < 0.25;
        s.rotation = random.between(0, 360);
        s.alpha = random.between(0.5, 1);
        paintSprite(s, random);
        // Parts beyond the frame's edge count too.
        area += s.scale * s.scale * s.width * s.height;
        scene.sprites.push_back(std::move(s));
    }
    scene.overdraw = area / (static_cast<double>(kFrameWidth) * kFrameHeight);
    return scene;
}

}  // namespace compositor
