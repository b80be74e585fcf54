#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/IView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace com::kovra::bitmap {

// Plays one rasterised animation from the animation library, one frame per update()
// while playing, looping after the last. A frame change only swaps the shown image and
// moves it; nothing is drawn or allocated.
//
// The player shares the animation with the library and holds it until dispose(): a
// scope cleared meanwhile does not take the images from under it.
//
// Problems are reported and the call goes on: a name the library lacks, drawing without
// an animation or with one of no frames, a frame number below 1 (frame 1 is shown). A
// frame number above the last also shows frame 1.
class AnimatedBitmap : public platform::display::Sprite, public IView {
public:
    AnimatedBitmap() = default;

    // The animation's rendering scale; 1 without an animation.
    double dataZoom() const;
    // Stops, takes the image off and lets go of the animation; setAnimation may follow.
    void dispose() override;
    // The label starting on the current frame, cut before its first "_"; none elsewhere.
    std::optional<std::string> label() const;
    // Shows frame 1 of the named animation, stopped, glow off. An image left by an
    // earlier animation stays until dispose(): owners dispose before switching.
    void setAnimation(const std::string& animation) override;
    // Plays on from the current frame, which is drawn at once.
    void play() override;
    void stop() override;
    // The same as stop().
    void pause() override;
    int currentFrame() const override;
    int totalFrames() const override;
    void update() override;
    void gotoAndStop(int value) override;
    // Shows the frame now; the next update() shows the one after it.
    void gotoAndPlay(int value) override;
    bool isLastFrame() const override;
    bool hasGlow() const override;
    void hideGlow() override;
    // Only for an animation that has glow; otherwise the normal images stay.
    void showGlow() override;
    bool hasCamera() const override;
    // The player's position plus the camera point of the current frame, truncated; the
    // same whether the glow shows or not.
    int cameraX() const override;
    int cameraY() const override;

    void setRotation(double degrees) override { Sprite::setRotation(degrees); }
    void setX(double value) override { Sprite::setX(value); }
    void setY(double value) override { Sprite::setY(value); }

protected:
    // Shows one image where the clip's content was, in the clip's unscaled units.
    // Called for every frame shown.
    virtual void drawBitmapFrame(const BitmapFrame& bitmapFrame);

    std::shared_ptr<platform::display::Bitmap> bitmap_;
    std::shared_ptr<AnimatedBitmapData> animatedBitmapData_;

private:
    void drawSpriteSheet();
    // The image the current frame shows, or null.
    const BitmapFrame* currentImage() const;
    // The current frame's normal image, glow or not: only it carries the camera point.
    const BitmapFrame* currentNormalImage() const;
    const BitmapFrame* imageOfCurrentFrame(bool glow) const;
    // A frame number below 1 is reported and taken as 1.
    int checkedFrame(int value) const;

    int totalFrames_ = 0;
    bool isPlaying_ = false;
    // From 0.
    int currentFrame_ = 0;
    bool onGlow_ = false;
    bool hasUpdate_ = false;
    std::string animation_;
};

}  // namespace com::kovra::bitmap
