#pragma once

#include <functional>
#include <optional>
#include <string>

#include "com/kovra/input/Touch.h"
#include "platform/display/Point.h"

namespace orvanta::levels::entities::persistent::hero {

class Hero;

// The rules of walking along the hero's current ground line: a touch becomes a target
// position on the line, a frame becomes one step toward it, and the hero's speed,
// rotation and mirroring follow the line's type. Every actual move goes through the
// hero, which may refuse it.
class HeroGroundCalculations {
public:
    explicit HeroGroundCalculations(Hero& hero);
    HeroGroundCalculations(const HeroGroundCalculations&) = delete;
    HeroGroundCalculations& operator=(const HeroGroundCalculations&) = delete;

    // The touch rule of the current line's type: the target of a touch.
    std::function<int(const com::kovra::input::Touch&)> getTouch;
    // The step rule of the current line's type: one step toward the hero's target.
    std::function<void()> move;

    void setLastTouch(int x, int y);
    const platform::display::Point& lastTouch() const { return lastTouch_; }
    // Moves the hero onto line value where it stands; returns its new target.
    int setGroundTeleport(int value, const std::string& direction);
    // Puts the hero on line value with the rules of its type; the hero does not move.
    void setNewGround(int value);

private:
    // The set-ups of the line types; the inverted lines differ only in the vertical scale.
    void horizontal(double scaleY);
    void horizontalAngled();
    void verticalAngled();
    void vertical(double scaleY);
    void gravity();
    void normalMove();
    void verticalMoveWithAngle();
    void normalMoveWithAngle();
    void circularMove();
    void moveAngle(int direction, int speed);
    void moveDirection(int direction, int speed);
    // The touch in the play area's units.
    static platform::display::Point playAreaTouch(const com::kovra::input::Touch& touch);
    int horizontalTouch(const com::kovra::input::Touch& touch);
    int verticalTouch(const com::kovra::input::Touch& touch);
    int gravityTouch(const com::kovra::input::Touch& touch);
    // The angle of the ground point under the hero, when the point has one.
    std::optional<double> angleUnderHero() const;

    Hero& hero_;
    platform::display::Point lastTouch_;
};

}  // namespace orvanta::levels::entities::persistent::hero
