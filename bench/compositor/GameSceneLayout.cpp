/*
 * Builds the game scene as plain data, so that different renderers can draw one and the same
 * picture. makeGameScene seeds a single random generator and passes it down through paintedArt to
 * paintSprite, so sizes, paint and positions all come from one sequence and repeat from run to
 * run. The three full-frame layers are computed from sines alone and draw nothing from it. An
 * added, removed or reordered draw changes whatever is made after it.
 */
#include "compositor/GameSceneLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compositor/Frame.h"
#include "compositor/PaintedSprite.h"
#include "compositor/UnitRandom.h"
#include "platform/io/PixelBuffer.h"

namespace compositor {

namespace {

constexpr std::uint32_t kGameSeed = 0x6A3E2436;

// Keeps the size and both pixel forms and leaves the placement fields behind; `opaque` stays
// false, so painted sprites are blended.
Art artFrom(const SpriteSpec& painted) {
    Art art;
    art.width = painted.width;
    art.height = painted.height;
    art.straight = painted.straight;
    art.premultiplied = painted.premultiplied;
    return art;
}

Art paintedArt(int width, int height, UnitRandom& random) {
    SpriteSpec s;
    s.width = width;
    s.height = height;
    paintSprite(s, random);
    return artFrom(s);
}

// A full-frame layer. The sky is opaque; the hills cover the lower part with a soft
// ridge; the mist is see-through everywhere and absent in places.
enum class Layer { Sky, Hills, Mist };

// Evaluates one colour formula per pixel over u and v, which run from 0 up to just under 1 across
// and down the frame. `opaque` promises alpha 255 in every pixel, which holds for the sky because
// `a` stays 1 there.
Art paintLayer(Layer layer) {
    Art art;
    art.width = kFrameWidth;
    art.height = kFrameHeight;
    art.opaque = layer == Layer::Sky;
    art.straight.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    art.premultiplied.resize(art.straight.size());
    for (int y = 0; y < kFrameHeight; ++y) {
        const double v = static_cast<double>(y) / kFrameHeight;
        for (int x = 0; x < kFrameWidth; ++x) {
            const double u = static_cast<double>(x) / kFrameWidth;
            double a = 1;
            double r = 0, g = 0, b = 0;
            if (layer == Layer::Sky) {
                r = 60 + 120 * v + 10 * std::sin(u * 40);
                g = 110 + 90 * v;
                b = 200 - 40 * v;
            } else if (layer == Layer::Hills) {
                const double ridge = 0.55 + 0.08 * std::sin(u * 9) + 0.04 * std::sin(u * 23 + 1);
                // Alpha climbs from 0 to 1 over the 2.5 rows below the ridge: one row below it
                // gives 1 / 2.5 = 0.4.
                a = std::clamp((v - ridge) * kFrameHeight / 2.5, 0.0, 1.0);
                r = 50 + 40 * std::sin(u * 60 + v * 30);
                g = 120 + 50 * v;
                b = 60;
            } else {
                const double wisp = std::sin(u * 17 + std::sin(v * 11) * 2) * std::cos(v * 13);
                // Negative wisps clamp to 0 and leave gaps; from 0.75 upwards the mist stays flat
                // at 0.45, an alpha of 115.
                a = std::clamp(wisp * 0.6, 0.0, 0.45);
                r = g = b = 235;
            }
            const std::uint32_t alpha = channel(255 * a);
            const std::uint32_t pixel = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
            const std::size_t i = static_cast<std::size_t>(y) * kFrameWidth + x;
            // A pixel with no alpha loses its colour too, and the premultiplied form is taken from
            // the stored value so that both arrays agree.
            art.straight[i] = alpha == 0 ? 0 : pixel;
            art.premultiplied[i] = platform::io::PixelBuffer::premultiply(art.straight[i]);
        }
    }
    return art;
}

}  // namespace

GameSceneLayout makeGameScene() {
    UnitRandom random(kGameSeed);
    GameSceneLayout scene;
    for (Layer layer : {Layer::Sky, Layer::Hills, Layer::Mist}) {
        Placement p;
        p.art = paintLayer(layer);
        p.centerX = kFrameWidth / 2.0;
        p.centerY = kFrameHeight / 2.0;
        scene.backgrounds.push_back(std::move(p));
    }
    for (int i = 0; i < kGameSprites; ++i) {
        Placement p;
        // Squaring the draw favours small sprites: 0.5 gives 64 + 84 = 148 rather than 232.
        const int width = 64 + static_cast<int>(336 * std::pow(random.next(), 2));
        const int height = std::clamp(static_cast<int>(width * random.between(0.7, 1.3)), 64, 400);
        p.art = paintedArt(width, height, random);
        // Whole-pixel corners: the centre sits half a pixel off for odd sides.
        p.centerX = std::floor(random.between(-width / 2.0, kFrameWidth - width / 2.0)) + width / 2.0;
        // The corner may lie up to about half a sprite outside the frame, so some sprites are
        // clipped at the edges.
        p.centerY = std::floor(random.between(-height / 2.0, kFrameHeight - height / 2.0)) + height / 2.0;
        // Remainders 1 and 4 keep the two traits apart: no sprite is both mirrored and half
        // transparent.
        p.mirrored = i % 6 == 1;
        p.alpha = i % 6 == 4 ? 0.5 : 1;
        scene.sprites.push_back(std::move(p));
    }
    const double bodyX = kFrameWidth * 0.42;
    const double bodyY = kFrameHeight * 0.6;
    for (int i = 0; i < kCharacterParts; ++i) {
        Placement p;
        const int width = 40 + static_cast<int>(120 * random.next());
        const int height = 40 + static_cast<int>(140 * random.next());
        p.art = paintedArt(width, height, random);
        p.centerX = bodyX + random.between(-110, 110);
        p.centerY = bodyY + random.between(-160, 160);
        p.rotation = random.between(-12, 12);
        p.smooth = true;
        scene.character.push_back(std::move(p));
    }
    scene.circles = {{kFrameWidth * 0.2 + 0.3, kFrameHeight * 0.25 + 0.6, 80, 0xE6194B, 0.85},
                     {kFrameWidth * 0.72 + 0.5, kFrameHeight * 0.4 + 0.2, 80, 0x3CB44B, 0.85}};
    scene.boxes = {{kFrameWidth * 0.35, kFrameHeight * 0.08, 420, 120, 24, 0xF0E0C0},
                   {kFrameWidth * 0.55, kFrameHeight * 0.82, 300, 96, 30, 0x404860}};
    // A column 160 apart, centred from y = 100 to y = 900. The first button grows from 140 to 161
    // pixels and still clears the second, ending at 180.5 where that one starts at 190.
    for (int i = 0; i < kButtons; ++i) {
        Placement p;
        p.art = paintedArt(140, 140, random);
        p.centerX = kFrameWidth - 100.0;
        p.centerY = 100.0 + i * 160;
        if (i == 0) {
            p.scale = 1.15;
            p.smooth = true;
        }
        scene.buttons.push_back(std::move(p));
    }
    return scene;
}

// Takes one step per pixel of radius, held to 16..256: radius 80 gives 80 points, radius 5 gives
// 16. The first point is not repeated at the end, so the caller closes the ring.
std::vector<display::Point> circleOutline(const Disc& disc) {
    const int steps = std::clamp(static_cast<int>(std::ceil(disc.radius)), 16, 256);
    std::vector<display::Point> points;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        points.emplace_back(disc.x + disc.radius * std::cos(angle), disc.y + disc.radius * std::sin(angle));
    }
    return points;
}

// The top byte of `rgb` must be clear, since alpha is ORed into it: 0xE6194B at 0.85 becomes
// 0xD9E6194B before premultiplying.
std::uint32_t premultipliedColor(std::uint32_t rgb, double alpha) {
    return platform::io::PixelBuffer::premultiply(channel(alpha * 255) << 24 | rgb);
}

}  // namespace compositor
