#include "orvanta/levels/entities/components/EntityViewComponent.h"

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/CompostView.h"
#include "orvanta/levels/entities/components/EntitySprite.h"

namespace orvanta::levels::entities::components {

EntityViewComponent::EntityViewComponent(EntityComposer& entityComposer)
    : entityComposer_(entityComposer),
      animatedBitmap_(std::make_shared<com::kovra::bitmap::AnimatedBitmap>()),
      entitySprite_(std::make_shared<EntitySprite>()),
      compostView_(std::make_shared<com::kovra::bitmap::CompostView>()) {}
EntityViewComponent::~EntityViewComponent() = default;
std::shared_ptr<platform::display::DisplayObject> EntityViewComponent::viewObject() const { return nullptr; }
void EntityViewComponent::positionUpdate() {}
void EntityViewComponent::updateView() {}
void EntityViewComponent::refreshView() {}
void EntityViewComponent::clearView() {}
void EntityViewComponent::dispose() {}
void EntityViewComponent::update() {}
void EntityViewComponent::showGlow() {}
void EntityViewComponent::hideGlow() {}
bool EntityViewComponent::isLastFrame() const { return true; }
void EntityViewComponent::stop() {}
void EntityViewComponent::play() {}
void EntityViewComponent::pause() {}
void EntityViewComponent::setAsCameraReference() {}
void EntityViewComponent::clearCameraReference() {}
bool EntityViewComponent::hasReference() const { return false; }
int EntityViewComponent::cameraX() const { return 0; }
int EntityViewComponent::cameraY() const { return 0; }

}  // namespace orvanta::levels::entities::components
