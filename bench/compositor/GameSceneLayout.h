#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace compositor {

namespace display = platform::display;

// The game scene: what a frame of the game holds. Three full-frame backgrounds (the first
// opaque), 60 sprites at whole pixels (10 mirrored, 10 at half alpha), a character of 12
// slightly turned parts, 4 vector shapes and 6 buttons (one scaled), drawn in that order.

inline constexpr int kGameSprites = 60;
inline constexpr int kCharacterParts = 12;
inline constexpr int kButtons = 6;

struct Art {
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::vector<std::uint32_t> straight;       // unmultiplied 0xAARRGGBB, for SDL
    std::vector<std::uint32_t> premultiplied;  // the same pixels, for ours and pixman
};

// One bitmap on the frame: its art turned and scaled about the art's centre, which
// lands on (centerX, centerY).
struct Placement {
    Art art;
    double centerX = 0;
    double centerY = 0;
    double scale = 1;
    double rotation = 0;  // degrees, clockwise on screen
    bool mirrored = false;
    double alpha = 1;
    bool smooth = false;

    // The art's pixels to the frame's, as the display list builds it from these.
    display::Matrix matrix() const {
        const double turn = rotation * std::numbers::pi / 180;
        const double sx = mirrored ? -scale : scale;
        display::Matrix m(sx * std::cos(turn), sx * std::sin(turn), -scale * std::sin(turn), scale * std::cos(turn), 0,
                          0);
        m.tx = centerX - (m.a * art.width + m.c * art.height) / 2;
        m.ty = centerY - (m.b * art.width + m.d * art.height) / 2;
        return m;
    }
};

struct Disc {
    double x = 0;
    double y = 0;
    double radius = 0;
    std::uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
};

// An opaque box with rounded corners, drawn as the game's graphics draw one: two crossed
// rectangles and a circle in each corner.
struct RoundedBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double radius = 0;
    std::uint32_t color = 0;  // 0xRRGGBB

    std::vector<display::Rectangle> rectangles() const {
        return {{x + radius, y, width - 2 * radius, height}, {x, y + radius, width, height - 2 * radius}};
    }
    std::vector<Disc> corners() const {
        std::vector<Disc> discs;
        for (double cx : {x + radius, x + width - radius}) {
            for (double cy : {y + radius, y + height - radius}) discs.push_back({cx, cy, radius, color, 1});
        }
        return discs;
    }
};

struct GameSceneLayout {
    std::vector<Placement> backgrounds;
    std::vector<Placement> sprites;
    std::vector<Placement> character;
    std::vector<Disc> circles;
    std::vector<RoundedBox> boxes;
    std::vector<Placement> buttons;
};

GameSceneLayout makeGameScene();

// The circle's outline as the renderer flattens it: a point per pixel of radius.
std::vector<display::Point> circleOutline(const Disc& disc);

std::uint32_t premultipliedColor(std::uint32_t rgb, double alpha);

}  // namespace compositor
