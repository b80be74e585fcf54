#pragma once

#include <string>

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

// A rule of one entity that its state data cannot express. The entity builds it when a
// state names its class, asks it about every state change, gives it one update per
// frame and disposes it when a state no longer names it.
class BasicFunctionality {
public:
    explicit BasicFunctionality(entities::components::EntityComposer* entityComposer)
        : entityComposer_(entityComposer) {}
    virtual ~BasicFunctionality() = default;
    BasicFunctionality(const BasicFunctionality&) = delete;
    BasicFunctionality& operator=(const BasicFunctionality&) = delete;

    // The state the entity shall really enter; the base keeps the request.
    virtual std::string changeState(const std::string& newState) { return newState; }
    virtual void update() {}
    virtual void dispose() { entityComposer_ = nullptr; }

protected:
    // The owning entity, which outlives its behaviour; null once disposed.
    entities::components::EntityComposer* entityComposer_;
};

}  // namespace orvanta::levels::specialFunctionalities
