#include "orvanta/levels/entities/components/ColliderComponent.h"

namespace orvanta::levels::entities::components {

ColliderComponent::ColliderComponent(EntityComposer& entityComposer) : entityComposer_(&entityComposer) {}
void ColliderComponent::setColliderToColliderGround() {}
void ColliderComponent::clearCollider() {}
void ColliderComponent::dispose() { entityComposer_ = nullptr; }

}  // namespace orvanta::levels::entities::components
