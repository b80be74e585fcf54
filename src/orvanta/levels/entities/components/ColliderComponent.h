#pragma once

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
    virtual void dispose();

private:
    EntityComposer* entityComposer_;
};

}  // namespace orvanta::levels::entities::components
