#pragma once

#include <memory>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace platform::display {
struct Point;
}

namespace orvanta::levels::specialFunctionalities {

// A ray of light that turns towards the hero and, while the entity idles, reports when
// the hero steps into a narrow angle window ("Filling") and when it leaves ("NoFilling").
// It turns at once when built, then only while the hero walks.
class FollowHeroRoomRay : public BasicFunctionality {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* FILLING = "Filling";
    static constexpr const char* NO_FILLING = "NoFilling";
    // The window, both ends outside.
    static constexpr double WINDOW_FROM = 159.15;
    static constexpr double WINDOW_TO = 161.7;

    explicit FollowHeroRoomRay(entities::components::EntityComposer* entityComposer);

    void update() override;
    void dispose() override;

    bool isFilling() const { return filling_; }

private:
    void calculateAngle();

    bool filling_ = false;
    bool init_ = false;
    // The entity's position, from the point pool; null when the pool had none.
    std::shared_ptr<platform::display::Point> objectPoint_;
};

}  // namespace orvanta::levels::specialFunctionalities
