#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"

#include "orvanta/levels/entities/persistent/hero/Hero.h"

namespace orvanta::levels::entities::persistent::hero {

HeroGroundCalculations::HeroGroundCalculations(Hero& hero)
    : getTouch([this] { return hero_.currentPosition(); }), move([] {}), hero_(hero) {}

void HeroGroundCalculations::setLastTouch(int x, int y) { lastTouch_ = {static_cast<double>(x), static_cast<double>(y)}; }

int HeroGroundCalculations::setGroundTeleport(int value, const std::string& /*direction*/) {
    setNewGround(value);
    return hero_.currentPosition();
}

void HeroGroundCalculations::setNewGround(int value) { hero_.setGround(value); }

void HeroGroundCalculations::horizontal() {}
void HeroGroundCalculations::horizontalAngled() {}
void HeroGroundCalculations::verticalAngled() {}
void HeroGroundCalculations::vertical() {}
void HeroGroundCalculations::gravity() {}
void HeroGroundCalculations::normalMove() {}
void HeroGroundCalculations::verticalMoveWithAngle() {}
void HeroGroundCalculations::normalMoveWithAngle() {}
void HeroGroundCalculations::circularMove() {}
void HeroGroundCalculations::moveAngle(int /*direction*/, int /*speed*/) {}
void HeroGroundCalculations::moveDirection(int /*direction*/, int /*speed*/) {}
int HeroGroundCalculations::horizontalTouch() { return 0; }
int HeroGroundCalculations::verticalTouch() { return 0; }
int HeroGroundCalculations::gravityTouch() { return 0; }
void HeroGroundCalculations::setPositionPoint() {}

}  // namespace orvanta::levels::entities::persistent::hero
