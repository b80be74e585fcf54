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
// entity's "Level" event, once. It never takes a touch from anyone else. The button is the
// scene's way on: an entity that shows no picture (its animation lost) gets a plain
// stand-in of the button's size, named as its animation, in its place.
class ButtonPlayAction : public BasicFunctionality {
public:
    static constexpr double SCALE = 1.11;
    // The stand-in's side: a fingertip's target on the smallest screen.
    static constexpr double STAND_IN_SIZE = 110;

    explicit ButtonPlayAction(entities::components::EntityComposer* entityComposer);

    void update() override;
    void dispose() override;

    // The touch router's current stage point lies inside the button's bounds.
    bool hasTouched(const com::kovra::input::Touch& touch) const;
    bool isDown() const { return isDown_; }
    bool isScaled() const { return isScaled_; }

    bool onDown(const com::kovra::input::Touch& touch);
    bool onUp(const com::kovra::input::Touch& touch);

private:
    void setButtonScale(double scale) const;
    void showStandIn();
    void removeStandIn();

    double scale_ = SCALE;
    bool isScaled_ = false;
    // Not owned: the entity's view object may be released or reused with its state.
    std::weak_ptr<platform::display::DisplayObject> playBtn_;
    // Owned: drawn by this behaviour where the entity shows nothing, on the state's layer.
    std::shared_ptr<platform::display::DisplayObject> standIn_;
    int standInLayer_ = 0;
    bool isDown_ = false;
    int touchID_ = 0;
    bool subscribed_ = false;
    bool completed_ = false;
};

}  // namespace orvanta::levels::specialFunctionalities
