#pragma once

namespace orvanta::levels::specialFunctionalities {

// A rule of a whole scene that its entity records cannot express. The level builds it
// by the name its level file gives, once every entity of the scene stands, updates it
// once per frame (also while the scene is paused) and disposes it when the scene ends.
class BasicLevel {
public:
    BasicLevel() = default;
    virtual ~BasicLevel() = default;
    BasicLevel(const BasicLevel&) = delete;
    BasicLevel& operator=(const BasicLevel&) = delete;

    virtual void update() {}
    virtual void dispose() {}
};

}  // namespace orvanta::levels::specialFunctionalities
