#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/levels/entities/IView.h"
#include "platform/display/Sprite.h"

namespace platform::display {
class MovieClip;
}

namespace orvanta::levels::entities::components {

// Shows a library clip as an entity view. The platform plays the clip at the frame
// rate; the glow is the clip's child "Glow" and the camera point its child "Hero".
//
// Every frame operation moves the clip together with the clips nested in it, so an
// animation built of nested clips stays in step. A name the libraries lack leaves the
// sprite empty (the library reports the name): then it has no frames, no glow and no
// camera, and the frame operations do nothing.
class EntitySprite : public platform::display::Sprite, public IView {
public:
    EntitySprite() = default;

    // Takes the clip off, back at frame 1 and stopped.
    void dispose() override;
    // The clip of that name, at frame 1 and stopped, glow hidden.
    void setAnimation(const std::string& animation) override;
    void update() override;
    int totalFrames() const override;
    // 0 without a clip.
    int currentFrame() const override;
    // Whether the current frame holds a child "Hero".
    bool hasCamera() const override;
    int cameraX() const override;
    int cameraY() const override;
    bool isLastFrame() const override;
    void stop() override;
    void pause() override;
    void play() override;
    void gotoAndStop(int value) override;
    void gotoAndPlay(int value) override;
    bool hasGlow() const override;
    void hideGlow() override;
    // The glow plays from the clip's current frame.
    void showGlow() override;
    void setRotation(double degrees) override { Sprite::setRotation(degrees); }
    void setX(double value) override { Sprite::setX(value); }
    void setY(double value) override { Sprite::setY(value); }
    const std::shared_ptr<platform::display::MovieClip>& view() const { return view_; }
    // Whether the last setAnimation found its clip (until dispose()).
    bool hasView() const { return hasView_; }

private:
    // The clip's child of that name, or null.
    std::shared_ptr<platform::display::DisplayObject> clipChild(std::string_view name) const;

    std::shared_ptr<platform::display::MovieClip> view_;
    bool hasGlow_ = false;
    int maxFrames_ = 0;
    bool hasView_ = false;
};

}  // namespace orvanta::levels::entities::components
