#pragma once

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace orvanta::levels::specialFunctionalities {

// An eye that leans from its home towards the hero by a seventieth of their horizontal
// distance: at once when built, then only while the hero walks. Only the view moves; the
// entity keeps its position.
class EyeFollow : public BasicFunctionality {
public:
    static constexpr double DIVISOR = 70;

    explicit EyeFollow(entities::components::EntityComposer* entityComposer);

    void update() override;

    int homeX() const { return x_; }

private:
    void calculateMovement();

    // The entity's x when built.
    int x_ = 0;
    bool init_ = false;
};

}  // namespace orvanta::levels::specialFunctionalities
