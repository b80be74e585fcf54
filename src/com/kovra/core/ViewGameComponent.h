#pragma once

#include <memory>

#include "com/kovra/core/GameComponent.h"

namespace com::kovra::core {

// A component with a position and a visibility flag. A position set on it is pushed to
// its nested view components during its next update, right before each of them is
// stepped, so a move travels down the whole subtree within one frame. Children take the
// parent's absolute values, not an offset.
class ViewGameComponent : public GameComponent {
public:
    ViewGameComponent() = default;

    // A nested view component is given this one's position at once, then its addView().
    void addComponent(std::shared_ptr<GameComponent> object) override;
    // Places this component and every nested view component below it (through nested
    // view components only) without marking anything moved: for a subtree that has not
    // started moving yet.
    virtual void initViewPosition(int x, int y);

    double x() const { return x_; }
    virtual void setX(double value);
    double y() const { return y_; }
    virtual void setY(double value);
    bool visible() const { return visible_; }
    // Stores the flag only; subclasses that drive a view apply it.
    virtual void setVisible(bool value);

protected:
    void internalUpdate() override;
    void updateNestedComponent(GameComponent& gameComponent) override;
    // Copies this position to a view component whose values differ; others are left alone.
    void updateViewProperties(GameComponent& gameComponent);
    // Runs after the nested components were stepped, in an update that pushed a new position.
    virtual void positionUpdate() {}
    // Runs once this component was nested in a view parent and given its position.
    virtual void addView() {}

private:
    double x_ = 0;
    double y_ = 0;
    bool visible_ = true;
    bool hasToUpdatePosition_ = false;
    bool hasToUpdateThisIteration_ = false;
};

}  // namespace com::kovra::core
