/*
 * Turns a GameSceneLayout into a display tree once, in the constructor, and then redraws that same
 * tree into one frame on each render. Children are added in the order of the layout's groups,
 * which is also their drawing order from back to front. The circles sit in a sprite of their own,
 * shared between the stage and this class, so that they can also be drawn alone.
 */
#pragma once

#include <memory>

#include "compositor/Frame.h"
#include "compositor/GameSceneLayout.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/PixelBuffer.h"

namespace compositor {

namespace display = platform::display;

// Ours: a stage as the game builds it, drawn by a renderer with `renderThreads` threads.
class OurGameScene {
public:
    OurGameScene(const GameSceneLayout& layout, int renderThreads)
        : stage_(kFrameWidth, kFrameHeight, kBackground),
          frame_(kFrameWidth, kFrameHeight, false, 0xFF000000),
          renderer_(renderThreads),
          circles_(std::make_shared<display::Sprite>()) {
        for (const Placement& p : layout.backgrounds) stage_.addChild(bitmapFor(p));
        for (const Placement& p : layout.sprites) stage_.addChild(bitmapFor(p));
        // The parts hang under one untransformed sprite, so their matrices still map straight to
        // the frame.
        auto character = stage_.addChild(std::make_shared<display::Sprite>());
        for (const Placement& p : layout.character) character->addChild(bitmapFor(p));
        for (const Disc& disc : layout.circles) {
            auto shape = circles_->addChild(std::make_shared<display::Shape>());
            shape->graphics().beginFill(disc.color, disc.alpha);
            shape->graphics().drawCircle(disc.x, disc.y, disc.radius);
        }
        stage_.addChild(circles_);
        for (const RoundedBox& box : layout.boxes) {
            auto shape = stage_.addChild(std::make_shared<display::Shape>());
            // A single fill covers both rectangles and the four circles; the colour and alpha of
            // the corner discs are not read.
            shape->graphics().beginFill(box.color);
            for (const display::Rectangle& r : box.rectangles())
                shape->graphics().drawRect(r.x, r.y, r.width, r.height);
            for (const Disc& corner : box.corners()) shape->graphics().drawCircle(corner.x, corner.y, corner.radius);
        }
        for (const Placement& p : layout.buttons) stage_.addChild(bitmapFor(p));
    }

    // Asks the renderer rather than repeating the constructor's argument; measureLoaded labels its
    // figures with it.
    int threads() const { return renderer_.threads(); }
    void render() { renderer_.render(stage_, frame_); }
    // The two circles alone, over the last frame.
    void renderCircles() { renderer_.render(*circles_, frame_); }
    display::BitmapData& frame() { return frame_; }

private:
    // The art's premultiplied array replaces the buffer's own pixels, so it must hold exactly
    // width * height of them. The matrix already carries scale, mirroring, rotation and position,
    // which leaves alpha and smoothing to be set apart.
    static std::shared_ptr<display::Bitmap> bitmapFor(const Placement& p) {
        platform::io::PixelBuffer pixels(p.art.width, p.art.height);
        pixels.pixels = p.art.premultiplied;
        auto data = std::make_shared<display::BitmapData>(pixels, !p.art.opaque);
        auto bitmap = std::make_shared<display::Bitmap>(data, display::PixelSnapping::Auto, p.smooth);
        bitmap->setMatrix(p.matrix());
        bitmap->setAlpha(p.alpha);
        return bitmap;
    }

    display::Stage stage_;
    display::BitmapData frame_;
    display::Renderer renderer_;
    // Built before the constructor body runs, which fills it and then adds it to the stage.
    std::shared_ptr<display::Sprite> circles_;
};

}  // namespace compositor
