/*
 * Turns touches into target positions on a terrain line and walks the hero toward them, one step
 * per call. setNewGround picks the rules by line type and stores them in getTouch and move, so
 * callers need not know the type. A position is an x on horizontal lines, a y on vertical ones and
 * whole degrees on circles. Steps pass the new position to the hero but set the sprite's rotation
 * and mirroring directly. The touch rules also keep the last touch point, from which
 * setGroundTeleport takes the target on the next line.
 */
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"

#include <algorithm>
#include <cstdlib>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/TrigonometryUtils.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "platform/core/Convert.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

using background::TerrainData;
using com::kovra::input::Touch;
using com::kovra::utils::TrigonometryUtils;
using platform::core::Convert;

namespace {

// Distance per step; on a circle it is counted in degrees. Plain horizontal lines have no
// constant, as their set-up leaves the hero's speed alone.
constexpr int VERTICAL_SPEED = 5;
constexpr int ANGLED_SPEED = 4;
constexpr int CIRCULAR_SPEED = 1;
// Steps on a vertical angled line stop this near the target and place the hero on it.
constexpr int VERTICAL_ANGLED_WINDOW = 10;

int roundToInt(double value) { return Convert::toInt32(Convert::roundHalfUp(value)); }

// Writes an angle the one way positions on a circle are compared, in whole degrees within one
// turn: -10 becomes 350.
int toDegrees(double angle) { return Convert::toInt32(TrigonometryUtils::normalizeAngle(angle)); }

bool isHorizontalType(int type) {
    return type == TerrainData::HORIZONTAL || type == TerrainData::HORIZONTAL_ANGLED ||
           type == TerrainData::HORIZONTAL_INVERTED;
}

bool isVerticalType(int type) {
    return type == TerrainData::VERTICAL_INVERTED || type == TerrainData::VERTICAL ||
           type == TerrainData::VERTICAL_ANGLED;
}

}  // namespace

HeroGroundCalculations::HeroGroundCalculations(Hero& hero) : hero_(hero) {
    // The horizontal rules without the view: the hero's picture is not set up yet.
    getTouch = [this](const Touch& touch) { return horizontalTouch(touch); };
    // Both rules capture this, so they are tied to this object; a copy of them would still drive
    // this one.
    move = [this] { normalMove(); };
}

// The point is in play area units, like the points the touch rules store, and serves as the target
// of the next setGroundTeleport.
void HeroGroundCalculations::setLastTouch(int x, int y) {
    lastTouch_ = {static_cast<double>(x), static_cast<double>(y)};
}

void HeroGroundCalculations::setNewGround(int value) {
    // A negative type means there is no such line. It is tested before the hero is changed, so the
    // old line and its rules stay in force.
    const int type = TerrainData::getInstance().getType(value);
    if (type < 0) {
        com::kovra::errors::throwError("the ground has no line " + std::to_string(value) + " for the hero");
        return;
    }
    hero_.setGround(value);
    switch (type) {
        case TerrainData::HORIZONTAL: horizontal(1); break;
        case TerrainData::ANGLE: gravity(); break;
        case TerrainData::VERTICAL_INVERTED: vertical(-1); break;
        case TerrainData::VERTICAL: vertical(1); break;
        case TerrainData::HORIZONTAL_INVERTED: horizontal(-1); break;
        case TerrainData::VERTICAL_ANGLED: verticalAngled(); break;
        case TerrainData::HORIZONTAL_ANGLED: horizontalAngled(); break;
        default: break;
    }
}

// Changes the line, takes the hero's position from where the sprite stands along the new line's
// axis, and aims at the last touch on that axis. With the sprite at x 300 and the last touch at x
// 500, a horizontal line gets position 300 and target 500. The direction is not used.
int HeroGroundCalculations::setGroundTeleport(int value, const std::string& /*direction*/) {
    const TerrainData& terrain = TerrainData::getInstance();
    if (terrain.getType(value) < 0) {
        // Called for its error report only: it returns before changing the ground, and the hero
        // keeps its target.
        setNewGround(value);
        return hero_.newPosition();
    }
    // Has to be read before setNewGround overwrites it, since keepsStill compares the line left
    // with the line entered.
    const int old = hero_.currentGround();
    setNewGround(value);
    const int type = terrain.getType(value);
    platform::display::Sprite& view = hero_.graphicalView();
    int result = 0;
    // These transfers of the game's levels keep the hero where it stands when the last
    // touch lies behind it: walking on would carry it back over the line it came from.
    const auto keepsStill = [&](int from, int to, bool touchBehind) {
        return old == from && value == to && touchBehind;
    };
    if (isHorizontalType(type)) {
        const int position = Convert::toInt32(view.x());
        hero_.setCurrentPosition(position);
        result = Convert::toPosition(lastTouch_.x);
        if (keepsStill(15, 16, lastTouch_.x < position) || keepsStill(14, 13, lastTouch_.x > position) ||
            keepsStill(18, 17, lastTouch_.x > position)) {
            result = position;
        }
        if (type == TerrainData::HORIZONTAL_ANGLED) {
            // When position and target are equal neither test holds, so a hero kept still does not
            // turn round.
            if (position < result) view.setScaleX(1);
            if (position > result) view.setScaleX(-1);
            if (const auto angle = angleUnderHero()) view.setRotation(*angle);
        }
    } else if (isVerticalType(type)) {
        const int position = Convert::toInt32(view.y());
        hero_.setCurrentPosition(position);
        result = Convert::toPosition(lastTouch_.y);
        if (keepsStill(16, 15, lastTouch_.y > position) || keepsStill(13, 14, lastTouch_.y > position) ||
            keepsStill(18, 17, lastTouch_.y > position)) {
            result = position;
        }
        if (type == TerrainData::VERTICAL_ANGLED) {
            view.setScaleX(position < result ? 1 : -1);
            if (const auto angle = angleUnderHero()) {
                // Angles above 180 are drawn half a turn back with the picture flipped, so 270
                // becomes rotation 90 with vertical scale -1.
                int degrees = Convert::toInt32(*angle);
                view.setScaleY(degrees > 180 ? -1 : 1);
                if (degrees > 180) degrees -= 180;
                view.setRotation(degrees);
            }
        }
    }
    return result;
}

// The rotation is reset because the other line types leave the sprite turned. The angled and
// circular set-ups set none, as their steps do it.
void HeroGroundCalculations::horizontal(double scaleY) {
    platform::display::Sprite& view = hero_.graphicalView();
    view.setRotation(0);
    view.setScaleY(scaleY);
    getTouch = [this](const Touch& touch) { return horizontalTouch(touch); };
    move = [this] { normalMove(); };
}

void HeroGroundCalculations::horizontalAngled() {
    hero_.graphicalView().setScaleY(1);
    getTouch = [this](const Touch& touch) { return horizontalTouch(touch); };
    move = [this] { normalMoveWithAngle(); };
    hero_.setSpeed(ANGLED_SPEED);
}

void HeroGroundCalculations::verticalAngled() {
    getTouch = [this](const Touch& touch) { return verticalTouch(touch); };
    move = [this] { verticalMoveWithAngle(); };
    hero_.setSpeed(ANGLED_SPEED);
}

void HeroGroundCalculations::vertical(double scaleY) {
    platform::display::Sprite& view = hero_.graphicalView();
    view.setRotation(90);
    view.setScaleY(scaleY);
    getTouch = [this](const Touch& touch) { return verticalTouch(touch); };
    move = [this] { normalMove(); };
    hero_.setSpeed(VERTICAL_SPEED);
}

void HeroGroundCalculations::gravity() {
    hero_.graphicalView().setScaleY(1);
    getTouch = [this](const Touch& touch) { return gravityTouch(touch); };
    move = [this] { circularMove(); };
    hero_.setSpeed(CIRCULAR_SPEED);
}

// Lands exactly on the target once it is within one step. At position 100 with speed 5, target 105
// is reached at once, while target 106 first gives a step to 105.
void HeroGroundCalculations::normalMove() {
    const int current = hero_.currentPosition();
    const int target = hero_.newPosition();
    const int speed = hero_.speed();
    if (current + speed < target) {
        moveDirection(1, speed);
    } else if (target >= current - speed) {
        hero_.setPositionHeroToGround(target);
    } else {
        moveDirection(-1, speed);
    }
}

void HeroGroundCalculations::verticalMoveWithAngle() {
    const int current = hero_.currentPosition();
    const int target = hero_.newPosition();
    const int speed = hero_.speed();
    // A step longer than twice the window could jump over it back and forth for ever.
    const int window = std::max(VERTICAL_ANGLED_WINDOW, speed);
    // With speed 4 the window is 10: from 100, target 110 is taken in one jump, while 111 gives a
    // step to 104.
    if (current + window < target) {
        moveDirection(1, speed);
    } else if (target < current - window) {
        moveDirection(-1, speed);
    } else {
        hero_.setPositionHeroToGround(target);
    }
    // Asked after the step, so the angle is that of the point the hero now stands on.
    if (const auto angle = angleUnderHero()) {
        platform::display::Sprite& view = hero_.graphicalView();
        int degrees = Convert::toInt32(*angle);
        if (degrees > 180) {
            view.setScaleY(-1);
            degrees -= 180;
        }
        view.setRotation(degrees);
    }
}

void HeroGroundCalculations::normalMoveWithAngle() {
    normalMove();
    if (const auto angle = angleUnderHero()) hero_.graphicalView().setRotation(*angle);
}

// Walks the shorter way round the circle. From 350 to 10, forward is 20 and backward 340, so the
// hero goes up through 0.
void HeroGroundCalculations::circularMove() {
    const int current = toDegrees(hero_.currentPosition());
    // A target written as 360 or -10 is the same point of the circle; the walk can only
    // arrive when the target is written the way the hero's position is.
    const int target = toDegrees(hero_.newPosition());
    if (target != hero_.newPosition()) hero_.setTarget(target);
    if (target == current) {
        hero_.setPositionHeroToGround(target);
        return;
    }
    // The two differ from 0 here, because equal positions have already returned; together they
    // make a full turn.
    const int forward = toDegrees(target - current);
    const int backward = 360 - forward;
    int direction = 0;
    if (forward != backward) {
        direction = forward < backward ? 1 : -1;
    } else {
        // Exactly half a turn apart, both ways are equally long. The choice keeps the walk from
        // crossing 0: 90 to 270 goes up, 270 to 90 goes down.
        direction = current < target ? 1 : -1;
    }
    const int speed = hero_.speed();
    const int remaining = std::min(forward, backward);
    if (remaining <= speed) {
        // The last step is shortened to land on the target: a full one would pass it and
        // the next would come back, for ever, at any speed above 1.
        moveAngle(direction, remaining);
    } else {
        moveAngle(direction, speed);
    }
}

// Degree 90 gives rotation 0, the upright picture. The new position is wrapped, so a step of 1 up
// from 359 stores 0 and not 360.
void HeroGroundCalculations::moveAngle(int direction, int speed) {
    const int current = hero_.currentPosition();
    platform::display::Sprite& view = hero_.graphicalView();
    view.setRotation(current - 90);
    view.setScaleX(direction);
    hero_.setPositionHeroToGround(toDegrees(static_cast<double>(direction) * speed + current));
}

void HeroGroundCalculations::moveDirection(int direction, int speed) {
    hero_.graphicalView().setScaleX(direction);
    hero_.setPositionHeroToGround(Convert::toInt32(static_cast<double>(direction) * speed + hero_.currentPosition()));
}

platform::display::Point HeroGroundCalculations::playAreaTouch(const Touch& touch) {
    // The play area is the world the camera moves: the touch is read in the space of its
    // background layer, whatever object it landed on (or none, where the world shows
    // through to the stage).
    const auto& layer =
        com::kovra::view::ViewController::getInstance()->layer(com::kovra::view::ViewController::BACKGROUND_LAYER);
    // Without that layer the stage point is used as it is.
    return layer != nullptr ? layer->globalToLocal(touch.onStage) : touch.onStage;
}

// Returns only the rounded x but stores the whole point, because a later move onto a vertical line
// takes its target from the y.
int HeroGroundCalculations::horizontalTouch(const Touch& touch) {
    lastTouch_ = playAreaTouch(touch);
    return Convert::toPosition(Convert::roundHalfUp(lastTouch_.x));
}

int HeroGroundCalculations::verticalTouch(const Touch& touch) {
    lastTouch_ = playAreaTouch(touch);
    return Convert::toPosition(Convert::roundHalfUp(lastTouch_.y));
}

int HeroGroundCalculations::gravityTouch(const Touch& touch) {
    lastTouch_ = playAreaTouch(touch);
    const TerrainData::Center* center = TerrainData::getInstance().getCenterPosition(hero_.currentGround());
    // A circle without a centre has no direction to measure: the hero stays.
    if (center == nullptr) return hero_.currentPosition();
    // Rounding comes before wrapping: 359.6 would round to 360, which must still become 0.
    return toDegrees(roundToInt(TrigonometryUtils::angleToPoint(*center, lastTouch_)));
}

// Looks up the hero's stored line and position, so both must be up to date before the call. On an
// empty result the callers leave the sprite's rotation alone.
std::optional<double> HeroGroundCalculations::angleUnderHero() const {
    const TerrainData::GroundPoint* point =
        TerrainData::getInstance().getGroundPosition(hero_.currentGround(), hero_.currentPosition());
    if (point == nullptr) return std::nullopt;
    return point->angle;
}

}  // namespace orvanta::levels::entities::persistent::hero
