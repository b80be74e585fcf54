#pragma once

#include <memory>

#include "com/kovra/input/Touch.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace platform::display {
class DisplayObject;
}

namespace orvanta::levels::specialFunctionalities {

// A play button drawn by an entity: a touch that starts on it grows it, the release of
// that same touch shrinks it back, and a release on it completes the level through the
// entity's "Level" event, once. It never takes a touch from anyone else.
class ButtonPlayAction : public BasicFunctionality {
public:
    static constexpr double SCALE = 1.11;

    explicit ButtonPlayAction(entities::components::EntityComposer* entityComposer);

    void dispose() override;

    // The touch router's current stage point lies inside the button's bounds.
    bool hasTouched(const com::kovra::input::Touch& touch) const;
    bool isDown() const { return isDown_; }
    bool isScaled() const { return isScaled_; }

    bool onDown(const com::kovra::input::Touch& touch);
    bool onUp(const com::kovra::input::Touch& touch);

private:
    void setButtonScale(double scale) const;

    double scale_ = SCALE;
    bool isScaled_ = false;
    // Not owned: the entity's view object may be released or reused with its state.
    std::weak_ptr<platform::display::DisplayObject> playBtn_;
    bool isDown_ = false;
    int touchID_ = 0;
    bool subscribed_ = false;
    bool completed_ = false;
};

}  // namespace orvanta::levels::specialFunctionalities
