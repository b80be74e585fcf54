#include "orvanta/levels/entities/components/EntitySprite.h"

#include "platform/display/MovieClip.h"

namespace orvanta::levels::entities::components {

void EntitySprite::dispose() {}
void EntitySprite::setAnimation(const std::string& /*animation*/) {}
void EntitySprite::update() {}
int EntitySprite::totalFrames() const { return maxFrames_; }
int EntitySprite::currentFrame() const { return 1; }
bool EntitySprite::hasCamera() const { return false; }
int EntitySprite::cameraX() const { return 0; }
int EntitySprite::cameraY() const { return 0; }
bool EntitySprite::isLastFrame() const { return false; }
void EntitySprite::stop() {}
void EntitySprite::pause() {}
void EntitySprite::play() {}
void EntitySprite::gotoAndStop(int /*value*/) {}
void EntitySprite::gotoAndPlay(int /*value*/) {}
bool EntitySprite::hasGlow() const { return hasGlow_; }
void EntitySprite::hideGlow() {}
void EntitySprite::showGlow() {}

}  // namespace orvanta::levels::entities::components
