/*
 * Draws one bitmap per sprite of a SceneSpec and lets a benchmark switch filtering and rotation
 * between runs without rebuilding the stage. The constructor makes the bitmaps and records their
 * geometry; setTurned then works out the transforms from that record, and render draws the result
 * into the one frame held here. Both switches keep their effect until they are next called.
 */
#pragma once

#include <memory>
#include <vector>

#include "compositor/Frame.h"
#include "compositor/SpriteScene.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/io/PixelBuffer.h"

namespace compositor {

namespace display = platform::display;

// The busy scene on our stage, renderer and frame, as the host holds them.
class OurScene {
public:
    explicit OurScene(const SceneSpec& layout)
        : stage_(kFrameWidth, kFrameHeight, kBackground), frame_(kFrameWidth, kFrameHeight, false, 0xFF000000) {
        for (const SpriteSpec& s : layout.sprites) {
            platform::io::PixelBuffer pixels(s.width, s.height);
            pixels.pixels = s.premultiplied;
            auto bitmap = std::make_shared<display::Bitmap>(std::make_shared<display::BitmapData>(pixels),
                                                            display::PixelSnapping::Auto, true);
            bitmap->setAlpha(s.alpha);
            // Mirroring becomes a negative horizontal scale, while the vertical scale stays as
            // given.
            sprites_.push_back({bitmap, s.width, s.height, s.centerX, s.centerY, s.mirrored ? -s.scale : s.scale,
                                s.scale, s.rotation});
            stage_.addChild(bitmap);
        }
        // Needed for placement: up to here the bitmaps have neither scale nor position.
        setTurned(true);
    }

    void setSmoothing(bool smooth) {
        for (const Sprite& s : sprites_) s.bitmap->setSmoothing(smooth);
    }
    // Upright sprites (scaled and mirrored only) take other paths than turned ones.
    void setTurned(bool turned) {
        for (const Sprite& s : sprites_) {
            s.bitmap->setScaleX(s.scaleX);
            s.bitmap->setScaleY(s.scaleY);
            s.bitmap->setRotation(turned ? s.rotation : 0);
            // Turned and scaled about the bitmap's centre, as SDL turns its rectangles.
            const display::Matrix& m = s.bitmap->matrix();
            // Read only after scale and rotation are set, as both shape the matrix. The art's
            // centre must land on the sprite's: an upright mirrored sprite 100 wide at scale 2 has
            // a = -2, so x is centerX + 100 and the picture runs left from there.
            s.bitmap->setX(s.centerX - (m.a * s.width + m.c * s.height) / 2);
            s.bitmap->setY(s.centerY - (m.b * s.width + m.d * s.height) / 2);
        }
    }
    void render() { renderer_.render(stage_, frame_); }
    display::BitmapData& frame() { return frame_; }

private:
    // The geometry as laid out, kept beside the bitmap because setTurned(false) overwrites the
    // bitmap's rotation with 0.
    struct Sprite {
        std::shared_ptr<display::Bitmap> bitmap;
        int width;
        int height;
        double centerX;
        double centerY;
        double scaleX;
        double scaleY;
        double rotation;
    };

    display::Stage stage_;
    display::BitmapData frame_;
    display::Renderer renderer_;
    std::vector<Sprite> sprites_;
};

}  // namespace compositor
