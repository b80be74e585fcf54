/*
 * Runs the hero as a set of states of which one is current: frame updates and touches go to it,
 * and changeState() swaps it and sets the flags that the rest of the code tests. Positions are
 * points on a numbered ground line, and setPositionHeroToGround() turns them into coordinates.
 * checkEntityCollider() compares the collider under the hero with the entity last met, moves the
 * bubble and sends ENTER and EXIT. A scene calls init() before the hero can act and dispose() at
 * its end, while the object itself lives on.
 */
#include "orvanta/levels/entities/persistent/hero/Hero.h"

#include <string>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"
#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"
#include "orvanta/levels/entities/persistent/hero/HeroGroundCalculations.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/entities/persistent/hero/InsideState.h"
#include "orvanta/levels/entities/persistent/hero/NoState.h"
#include "orvanta/levels/entities/persistent/hero/RepositionState.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "platform/core/Convert.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singleton.h"
#include "platform/display/Sprite.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::levels::entities::persistent::hero {

using background::TerrainData;
using com::kovra::errors::throwError;
using com::kovra::view::ViewController;
using platform::core::Convert;

namespace {

// Collider values from 0 up are entity ids; these two negative ones mean free ground and ground
// that can't be entered.
constexpr int NO_COLLIDER = -1;
constexpr int BLOCKING_COLLIDER = -2;

// The range is tested before the type is read. A line inside the range whose type is negative
// counts as absent too.
bool groundHasLine(int ground) {
    const TerrainData& terrain = TerrainData::getInstance();
    return ground >= 0 && ground < terrain.numGrounds() && terrain.getType(ground) >= 0;
}

std::string where(int ground, int position) {
    return "position " + std::to_string(position) + " of line " + std::to_string(ground);
}

}  // namespace

// The singleton is given a hook that calls dispose(), so ending it also takes the hero off its
// layer and the mouse input.
std::shared_ptr<Hero> Hero::getInstance() {
    return platform::core::Singleton<Hero>::instance({.dispose = [](Hero& hero) { hero.dispose(); }});
}

// The view is created before the parts that receive *this. No state is current until init() sets
// one, which is why update() and onMouseDown() test currentState_ for null.
Hero::Hero(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a singleton");
    loadCommonAnimations();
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

Hero::~Hero() {
    // Input holds a raw pointer to this hero, so a subscription that dispose() did not end must
    // end here.
    if (subscribed_) com::kovra::input::MouseInput::getInstance().unsubscribeDown(this, &Hero::onMouseDown);
}

void Hero::loadCommonAnimations() {
    // Without the list, or with an animation of it rejected, the hero stands still or
    // slides where it goes: the player hears why, quiet run or not.
    const data::DamageNotice::Loss loss{.whole = "the game",
                                        .weight = data::DamageNotice::Weight::PlaysWithout,
                                        .part = "its hero's animations",
                                        .role = "the animation list"};
    // Collects the records that the parser rejects below, so that they are told together once the
    // whole list is read.
    data::FileRecords records(loss, HeroAnimations::listFile());
    std::string why;
    const auto document = data::MainData::loadXml(records.file(), &why);
    if (document) {
        data::entity::compostView::CompostViewsData::getInstance().addCommonAnimations(
            document->root(), records.rejected(),
            data::PieceSource(loss.whole, loss.role, records.file()).playsWithout(loss.part));
        records.tell();
        // A list whose records were rejected is told as such, not as every name it lacks.
        if (records.rejected().empty()) HeroAnimations::check();
    } else {
        records.tellUnreadable(why);
    }
}

void Hero::init() {
    ViewController::getInstance()->addView(graphicalView_, ViewController::GAMEPLAY_HERO_LAYER, false);
    // Guards against a second subscription when init() runs again without a dispose() between,
    // which would deliver a touch twice.
    if (!subscribed_) {
        com::kovra::input::MouseInput::getInstance().subscribeDown(this, &Hero::onMouseDown);
        subscribed_ = true;
    }
    // Differs from changeState(*insideState_), which would make this false: the hero counts as
    // active from the start, so hasReference() holds before the first teleport.
    isHeroActive_ = true;
    isReposition_ = false;
    // No line has this number, so the first teleport of a scene sets up its ground even if the
    // line is the one used last.
    ground_ = -1;
    // Set directly: the state of the previous scene is not left, only replaced.
    currentState_ = insideState_.get();
    currentState_->start();
    isStopped_ = false;
    currentEntityId_ = -1;
}

// Dress, speed and walk sound outlast a scene, as the hero does; this puts them back to their
// defaults.
void Hero::newLevel() {
    setStatus(NORMAL);
    speed_ = DEFAULT_SPEED;
    walkSound_ = DEFAULT_WALK_SOUND;
}

// The entity is forgotten without an EXIT, and the listeners are dropped because the hero outlives
// the scene they belong to.
void Hero::dispose() {
    bubbleUI_->hide();
    ViewController::getInstance()->removeView(graphicalView_.get(), ViewController::GAMEPLAY_HERO_LAYER);
    currentEntityId_ = -1;
    hasEvent.removeAll();
    if (subscribed_) {
        com::kovra::input::MouseInput::getInstance().unsubscribeDown(this, &Hero::onMouseDown);
        subscribed_ = false;
    }
}

// Holds back both updates and touches until setPause(false) or init() lifts it. The current state
// is kept and goes on from where it was.
void Hero::stop() { isStopped_ = true; }

void Hero::setPause(bool value) { isStopped_ = value; }

bool Hero::isWalking() const { return currentState_ == walkState_.get(); }

int Hero::x() const { return Convert::toInt32(graphicalView_->x()); }

int Hero::y() const { return Convert::toInt32(graphicalView_->y()); }

void Hero::setNewPosition(int value) {
    newPosition_ = value;
    hasNewPosition.dispatch();
}

// An unknown dress is refused and the old one stays. The views are redone only on a real change;
// status_ starts at -1, so the first NORMAL counts as one.
void Hero::setStatus(int status) {
    if (!heroDresses_.hasDress(status)) {
        throwError("hero: no dress " + std::to_string(status));
        return;
    }
    if (status == status_) return;
    status_ = status;
    refreshViews();
}

void Hero::refreshViews() {
    walkState_->refreshView();
    idleState_->refreshView();
    noState_->refreshView();
    dontKnowState_->refreshView();
}

// A refused value leaves the previous speed in force.
void Hero::setSpeed(int speed) {
    if (speed <= 0) {
        throwError("hero: speed " + std::to_string(speed) + " is not a forward step");
        return;
    }
    speed_ = speed;
}

void Hero::setWalkSound(const std::string& walkSound) { walkSound_ = walkSound; }

void Hero::teleport(int ground, int position, int direction) {
    // Checked before anything changes: a refused teleport leaves the hero as it was,
    // rather than on a new line at a position that line does not have.
    if (!groundHasLine(ground)) {
        throwError("hero: teleport to line " + std::to_string(ground) + ", which the ground lacks");
        return;
    }
    const TerrainData& terrain = TerrainData::getInstance();
    if (terrain.getGroundPosition(ground, position) == nullptr) {
        throwError("hero: teleport to " + where(ground, position) + ", which has no ground point");
        return;
    }
    if (terrain.getColliderGroundOnPosition(ground, position) == BLOCKING_COLLIDER) {
        throwError("hero: teleport to " + where(ground, position) + ", which is blocked");
        return;
    }
    // The line comes first, because setPositionHeroToGround() looks the position up on ground_.
    if (ground != ground_) groundCalculations_->setNewGround(ground);
    // Target and position are made equal, so no earlier walk target is left over.
    newPosition_ = position;
    setPositionHeroToGround(position);
    // A negative direction mirrors the view; 0 counts as forward, like 1.
    graphicalView_->setScaleX(direction < 0 ? -1 : 1);
    // On an ANGLE line the position is an angle as well: 90 gives a rotation of 0, 120 one of 30.
    if (terrain.getType(ground) == TerrainData::ANGLE) graphicalView_->setRotation(position - 90);
    changeState(*idleState_);
}

// A blocking collider at the target is not checked here, since a scripted walk may cross one. Only
// a missing line or ground point is refused.
void Hero::entityReposition(int position, std::function<void()> callBack) {
    newPosition_ = position;
    if (!groundHasLine(ground_) || TerrainData::getInstance().getGroundPosition(ground_, position) == nullptr) {
        throwError("hero: walk to " + where(ground_, position) + ", which has no ground point");
        // The script still waits for its callback: the walk ends on the next frame,
        // where the hero stands.
        newPosition_ = currentPosition_;
    }
    // Must precede the state change, so that start() already finds the callback of this walk and
    // not that of an earlier one.
    repositionState_->setCallBack(std::move(callBack));
    changeState(*repositionState_);
}

// Makes the hero inactive as well, so checkEntityCollider() returns at once until it idles or
// walks again.
void Hero::forceHide() { changeState(*insideState_); }

// Meets the entity underfoot as if for the first time. With the hero at entity 4, the id is reset
// without an EXIT, and checkEntityCollider() then shows the bubble and sends ENTER for 4 again. In
// other states than idle and walk the entity is only forgotten.
void Hero::forceRecheck() {
    const int id = TerrainData::getInstance().getColliderGroundOnPosition(ground_, currentPosition_);
    bubbleUI_->hide();
    currentEntityId_ = -1;
    const bool activeState = currentState_ == idleState_.get() || currentState_ == walkState_.get();
    if (id != NO_COLLIDER && activeState && currentState_->visible()) checkEntityCollider();
}

void Hero::setGroundTeleport(int ground, const std::string& direction) {
    if (!groundHasLine(ground)) {
        throwError("hero: move to line " + std::to_string(ground) + ", which the ground lacks");
        return;
    }
    // The walking model answers with the new walk target. It is stored directly, so listeners of
    // hasNewPosition don't hear of it.
    newPosition_ = groundCalculations_->setGroundTeleport(ground, direction);
}

// Sets the target silently and gives the walking model the matching touch point, so that the two
// agree.
void Hero::forceNewPosition(int value, int newX, int newY) {
    newPosition_ = value;
    groundCalculations_->setLastTouch(newX, newY);
}

// The old state exits while the flags still describe it; the new one starts once they describe
// itself. The order matters because setPositionHeroToGround() and checkEntityCollider() read these
// flags. Changing to the state already running is not filtered out: it exits and starts anew.
void Hero::changeState(HeroState& newState) {
    if (currentState_ != nullptr) currentState_->exit();
    currentState_ = &newState;
    isHeroActive_ = &newState == walkState_.get() || &newState == idleState_.get();
    isReposition_ = &newState == repositionState_.get();
    newState.start();
}

// Names other than the two reactions are ignored and leave the current state running.
void Hero::heroAction(const std::string& action) {
    if (action == DONT_KNOW) {
        changeState(*dontKnowState_);
    } else if (action == SAY_NO) {
        changeState(*noState_);
    }
}

void Hero::setPositionHeroToGround(int value) {
    const TerrainData& terrain = TerrainData::getInstance();
    const TerrainData::GroundPoint* point = terrain.getGroundPosition(ground_, value);
    const int collider = terrain.getColliderGroundOnPosition(ground_, value);
    // Only a scripted walk may stand on a blocking collider; a position without a ground point is
    // refused even then.
    if (point != nullptr && (collider != BLOCKING_COLLIDER || isReposition_)) {
        currentPosition_ = value;
        graphicalView_->setX(point->x);
        graphicalView_->setY(point->y);
        return;
    }
    // Refused: the walk ends where the hero stands, once, instead of trying again every
    // frame. A scripted walk ends too, so that its script goes on.
    newPosition_ = currentPosition_;
    if (isReposition_) {
        repositionState_->abandon();
    } else {
        changeState(*idleState_);
    }
}

// Moving from entity 3 straight to 5 sets the bubble for 5, sends EXIT for 3 while currentEntity()
// is still 3, then sends ENTER for 5. On free ground only the EXIT is sent. A blocking collider
// matches neither branch, so the entity met before stays current.
void Hero::checkEntityCollider() {
    if (!isHeroActive_) return;
    const int id = TerrainData::getInstance().getColliderGroundOnPosition(ground_, currentPosition_);
    if (id >= 0 && id != currentEntityId_) {
        bubbleUI_->setBubbleForEntity(id);
        if (currentEntityId_ != -1) hasEvent.dispatch(currentEntityId_, EXIT, 0);
        currentEntityId_ = id;
        hasEvent.dispatch(id, ENTER, 0);
    } else if (id == NO_COLLIDER && currentEntityId_ != -1) {
        bubbleUI_->hide();
        const int left = currentEntityId_;
        hasEvent.dispatch(left, EXIT, 0);
        // A listener of EXIT may have moved the hero to another entity by now; that newer id must
        // not be wiped.
        if (currentEntityId_ == left) currentEntityId_ = -1;
    }
}

int Hero::cameraX() const { return x(); }

int Hero::cameraY() const { return y(); }

// True while idling, walking or repositioning; false once a reaction or hiding has begun through
// changeState().
bool Hero::hasReference() const { return isHeroActive_ || isReposition_; }

void Hero::setAsCameraReference() {
    const auto& camera = ViewController::getInstance()->cameraController();
    // Gives null when no shared pointer owns the hero, and the camera is then left as it is.
    const auto self = std::static_pointer_cast<Hero>(weak_from_this().lock());
    if (camera && self) camera->changeCameraReference(self);
}

// The hero is the camera's fallback: clearing the reference points the camera at the hero again.
void Hero::clearCameraReference() { setAsCameraReference(); }

void Hero::update() {
    if (!isStopped_ && currentState_ != nullptr) currentState_->update();
}

// The state decides what a touch means; while the hero is stopped, touches are dropped and not
// kept for later.
void Hero::onMouseDown(const com::kovra::input::Touch& touch) {
    if (!isStopped_ && currentState_ != nullptr) currentState_->onMouseDown(touch);
}

}  // namespace orvanta::levels::entities::persistent::hero
