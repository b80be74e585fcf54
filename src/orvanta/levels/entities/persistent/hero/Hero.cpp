#include "orvanta/levels/entities/persistent/hero/Hero.h"

#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/entities/persistent/hero/InsideState.h"
#include "orvanta/levels/entities/persistent/hero/NoState.h"
#include "orvanta/levels/entities/persistent/hero/RepositionState.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "com/kovra/errors/throwError.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

std::shared_ptr<Hero> Hero::getInstance() {
    static std::shared_ptr<Hero> singleton;
    if (!singleton) {
        const SingletonEnforcer token;
        singleton = std::make_shared<Hero>(&token);
    }
    return singleton;
}

Hero::Hero(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) {
        com::kovra::errors::throwError("this is a singleton");
    }
    graphicalView_ = std::make_shared<platform::display::Sprite>();
    bubbleUI_ = std::make_unique<BubbleController>(*this);
    groundCalculations_ = std::make_unique<HeroGroundCalculations>(*this);
    walkState_ = std::make_unique<WalkState>(*this);
    idleState_ = std::make_unique<IdleState>(*this);
    insideState_ = std::make_unique<InsideState>(*this);
    repositionState_ = std::make_unique<RepositionState>(*this);
    noState_ = std::make_unique<NoState>(*this);
    dontKnowState_ = std::make_unique<DontKnowState>(*this);
}

Hero::~Hero() = default;

void Hero::init() {}
void Hero::newLevel() {}
void Hero::dispose() {}
void Hero::stop() { isStopped_ = true; }
void Hero::setPause(bool value) { isStopped_ = value; }
bool Hero::isWalking() const { return currentState_ == walkState_.get(); }
int Hero::x() const { return static_cast<int>(graphicalView_->x()); }
int Hero::y() const { return static_cast<int>(graphicalView_->y()); }
void Hero::setNewPosition(int value) { newPosition_ = value; }
void Hero::setStatus(int status) { status_ = status; }
void Hero::setSpeed(int speed) { speed_ = speed; }
void Hero::setWalkSound(const std::string& walkSound) { walkSound_ = walkSound; }
void Hero::teleport(int /*ground*/, int /*position*/, int /*direction*/) {}
void Hero::entityReposition(int /*position*/, std::function<void()> /*callBack*/) {}
void Hero::forceHide() {}
void Hero::forceRecheck() {}
void Hero::setGroundTeleport(int /*ground*/, const std::string& /*direction*/) {}
void Hero::forceNewPosition(int /*value*/, int /*newX*/, int /*newY*/) {}
void Hero::changeState(HeroState& newState) { currentState_ = &newState; }
void Hero::heroAction(const std::string& /*action*/) {}
void Hero::setPositionHeroToGround(int /*value*/) {}
void Hero::checkEntityCollider() {}
int Hero::cameraX() const { return x(); }
int Hero::cameraY() const { return y(); }
bool Hero::hasReference() const { return isHeroActive_ || isReposition_; }
void Hero::setAsCameraReference() {}
void Hero::clearCameraReference() {}
void Hero::update() {}
void Hero::loadCommonAnimations() {}
void Hero::refreshViews() {}
void Hero::onMouseDown() {}

}  // namespace orvanta::levels::entities::persistent::hero
