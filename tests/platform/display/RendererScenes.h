#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

// Scenes more than one renderer test draws.
namespace scenes {

using namespace platform::display;

inline std::shared_ptr<Shape> filledRect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(rgb, alpha);
    shape->graphics().drawRect(x, y, w, h);
    return shape;
}

// The golden image's scene on a 96x64 stage: a checker bitmap plain, turned, mirrored
// with alpha and tinted; vector shapes; and a bitmap seen through a round mask.
inline void buildGoldenScene(Stage& stage) {
    // A checker bitmap, drawn several ways.
    auto checker = std::make_shared<BitmapData>(16, 16, true, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) checker->setPixel32(x, y, ((x / 4 + y / 4) % 2) != 0 ? 0xFFF0C020 : 0xC02080F0);
    }
    auto plain = stage.addChild(std::make_shared<Bitmap>(checker));
    plain->setX(4);
    plain->setY(4);
    auto turned = stage.addChild(std::make_shared<Bitmap>(checker, PixelSnapping::Auto, true));
    turned->setX(40);
    turned->setY(6);
    turned->setRotation(30);
    turned->setScaleX(1.5);
    auto faded = stage.addChild(std::make_shared<Bitmap>(checker));
    faded->setX(64);
    faded->setY(8);
    faded->setScaleX(-1.5);  // mirrored: lies left of its x
    faded->setScaleY(2);
    faded->setAlpha(0.5);
    auto tinted = stage.addChild(std::make_shared<Bitmap>(checker));
    tinted->setX(72);
    tinted->setY(4);
    tinted->setColorTransform(ColorTransform(1, 0.5, 0.5, 1, 40, 0, 0, 0));

    // Vector shapes, and over them a bitmap seen through a round mask.
    auto shapes = stage.addChild(std::make_shared<Sprite>());
    shapes->setY(36);
    shapes->graphics().beginFill(0x40C040);
    shapes->graphics().drawRect(4, 0, 24, 20);
    auto ellipse = shapes->addChild(std::make_shared<Shape>());
    ellipse->graphics().beginFill(0xE04040, 0.8);
    ellipse->graphics().drawEllipse(34, 2, 24, 16);
    auto diamond = shapes->addChild(filledRect(-8, -8, 16, 16, 0xFFFFFF, 0.9));
    diamond->setX(76);
    diamond->setY(12);
    diamond->setRotation(45);
    auto holder = stage.addChild(std::make_shared<Sprite>());
    auto seen = holder->addChild(std::make_shared<Bitmap>(checker));
    seen->setX(4);
    seen->setY(34);
    seen->setScaleX(2);
    seen->setScaleY(2);
    auto window = stage.addChild(std::make_shared<Shape>());
    window->graphics().beginFill(0);
    window->graphics().drawCircle(16, 46, 9);
    holder->setMask(window);
    holder->setX(1);  // the mask stays where it is
}

}  // namespace scenes
