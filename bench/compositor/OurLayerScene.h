#pragma once

#include <memory>

#include "compositor/Frame.h"
#include "compositor/GameSceneLayout.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/PixelBuffer.h"

namespace compositor {

namespace display = platform::display;

// The game scene's three full-frame layers as a level shows them under the phone-x zoom:
// smoothed, in a background layer scaled by 1.12, each at its own fraction of a pixel,
// with the camera moving a whole pixel each frame. `cached` draws the way the game does;
// off, every frame samples the layers again.
class OurLayerScene {
public:
    OurLayerScene(const GameSceneLayout& layout, int renderThreads, bool cached)
        : stage_(kFrameWidth, kFrameHeight, kBackground),
          frame_(kFrameWidth, kFrameHeight, false, 0xFF000000),
          renderer_(renderThreads),
          camera_(stage_.addChild(std::make_shared<display::Sprite>())) {
        constexpr double zoom = 1.12;
        camera_->setScaleX(zoom);
        camera_->setScaleY(zoom);
        double offset = 0;
        for (const Placement& p : layout.backgrounds) {
            platform::io::PixelBuffer pixels(p.art.width, p.art.height);
            pixels.pixels = p.art.premultiplied;
            auto data = std::make_shared<display::BitmapData>(pixels, !p.art.opaque);
            auto layer = camera_->addChild(std::make_shared<display::Bitmap>(data, display::PixelSnapping::Auto, true));
            layer->setX(offset);
            layer->setY(offset / 2);
            offset += 3.3;
        }
        renderer_.setFastPaths(cached);
    }

    void render() {
        camera_->setX(-40.0 + static_cast<double>(frames_++ % 2));
        camera_->setY(-30.0);
        renderer_.render(stage_, frame_);
    }

private:
    display::Stage stage_;
    display::BitmapData frame_;
    display::Renderer renderer_;
    std::shared_ptr<display::Sprite> camera_;
    long frames_ = 0;
};

}  // namespace compositor
