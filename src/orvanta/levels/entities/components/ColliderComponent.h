#pragma once

namespace orvanta::data::entity {
class ColliderData;
}

namespace orvanta::levels::entities::components {

class EntityComposer;

// Lays the current state's collider on the ground and takes it away again.
class ColliderComponent {
public:
    explicit ColliderComponent(EntityComposer& entityComposer);
    virtual ~ColliderComponent() = default;
    ColliderComponent(const ColliderComponent&) = delete;
    ColliderComponent& operator=(const ColliderComponent&) = delete;

    // Covers initGlobal through initGlobal + length of the record's line with the
    // record's collider id (when not 0) or the entity's id.
    virtual void setColliderToColliderGround();
    // Takes the entity's stretch away when the current state has a collider record.
    virtual void clearCollider();
    // Clears the collider and forgets the entity: the component does nothing after.
    virtual void dispose();

private:
    // The current state's collider record; null without entity, state or record.
    const data::entity::ColliderData* currentCollider() const;

    EntityComposer* entityComposer_;
};

}  // namespace orvanta::levels::entities::components
