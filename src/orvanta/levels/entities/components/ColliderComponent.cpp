/*
 * Puts the collider of an entity's current state on the shared terrain and removes it again. Both
 * directions first ask the composer for its current state, so an entity without a state or
 * collider record leaves the terrain untouched.
 */
#include "orvanta/levels/entities/components/ColliderComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "orvanta/data/entity/ColliderData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels::entities::components {

using background::TerrainData;

ColliderComponent::ColliderComponent(EntityComposer& entityComposer) : entityComposer_(&entityComposer) {}

const data::entity::ColliderData* ColliderComponent::currentCollider() const {
    if (entityComposer_ == nullptr) return nullptr;
    const auto& state = entityComposer_->getCurrentStateData();
    return state != nullptr ? state->collider().get() : nullptr;
}

void ColliderComponent::setColliderToColliderGround() {
    const data::entity::ColliderData* collider = currentCollider();
    if (collider == nullptr) return;
    const int entityId = entityComposer_->getId();
    // A record id of 0 means none of its own: entity 12 then lays collider id 12. The entity id is
    // passed as well, since clearing goes by it.
    const int colliderId = collider->colliderId != 0 ? collider->colliderId : entityId;
    // The record's numbers come from the level file: the end is summed wide so that a
    // stretch reaching past the int range ends at its edge instead of wrapping.
    const std::int64_t end = std::int64_t{collider->initGlobal} + collider->length + 1;
    // The end lies one past the last covered position: start 100 and length 20 give 121, covering
    // 100 through 120.
    const int clampedEnd = static_cast<int>(std::min<std::int64_t>(end, std::numeric_limits<int>::max()));
    TerrainData::getInstance().setCollider(collider->ground, collider->initGlobal, clampedEnd, colliderId, entityId);
}

void ColliderComponent::clearCollider() {
    // Reads the state current now, so call this before the state that laid the collider is
    // replaced or nulled; otherwise the stretch can stay behind.
    if (currentCollider() == nullptr) return;
    TerrainData::getInstance().clearColliderOfEntity(entityComposer_->getId());
}

void ColliderComponent::dispose() {
    // Must come before the pointer is dropped, because clearing needs the entity's state and id.
    clearCollider();
    entityComposer_ = nullptr;
}

}  // namespace orvanta::levels::entities::components
