#pragma once

#include <memory>
#include <string>

#include "orvanta/levels/entities/IView.h"
#include "platform/display/Sprite.h"

namespace platform::display {
class MovieClip;
}

namespace orvanta::levels::entities::components {

// Shows a library clip as an entity view. The platform plays the clip at the frame
// rate; the glow is the clip's child "Glow" and the camera point its child "Hero".
class EntitySprite : public platform::display::Sprite, public IView {
public:
    EntitySprite() = default;

    void dispose() override;
    void setAnimation(const std::string& animation) override;
    void update() override;
    int totalFrames() const override;
    int currentFrame() const override;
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
    void showGlow() override;
    void setRotation(double degrees) override { Sprite::setRotation(degrees); }
    void setX(double value) override { Sprite::setX(value); }
    void setY(double value) override { Sprite::setY(value); }
    const std::shared_ptr<platform::display::MovieClip>& view() const { return view_; }

private:
    std::shared_ptr<platform::display::MovieClip> view_;
    bool hasGlow_ = false;
    int maxFrames_ = 0;
    bool hasView_ = false;
};

}  // namespace orvanta::levels::entities::components
