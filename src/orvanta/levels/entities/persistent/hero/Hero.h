#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/input/Touch.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/levels/entities/persistent/hero/HeroDresses.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "platform/core/Signal.h"
#include "platform/core/Singleton.h"

namespace platform::display {
class Sprite;
}

namespace orvanta::levels::entities::persistent::hero {

class BubbleController;
class HeroGroundCalculations;
class HeroState;
class InsideState;
class IdleState;
class RepositionState;
class DontKnowState;
class WalkState;
class NoState;

// The player's character. One hero lives for the whole run; each scene puts it on its
// hero layer with init() and takes it off with dispose(). What it does at a moment is
// its running state's; how it moves along a line is its walking model's.
class Hero : public com::kovra::core::GameComponent, public IHero {
    using SingletonEnforcer = platform::core::Singleton<Hero>::Token;

public:
    // What the others hear of the entity the hero meets, and the reactions a bubble may
    // ask of the hero: the records' names.
    static inline const std::string ENTER = data::entity::EntityData::HERO_ENTER;
    static inline const std::string EXIT = data::entity::EntityData::HERO_EXIT;
    static inline const std::string SAY_NO = data::entity::BubbleData::HERO_NO;
    static inline const std::string DONT_KNOW = data::entity::BubbleData::HERO_DONT_KNOW;
    // The status of the plain dress.
    static constexpr int NORMAL = 0;
    static constexpr int DEFAULT_SPEED = 5;
    static inline const std::string DEFAULT_WALK_SOUND = "walk";

    static std::shared_ptr<Hero> getInstance();

    // Without the token a second hero is still built, after a report.
    explicit Hero(const SingletonEnforcer* singletonEnforcer);
    ~Hero() override;
    Hero(const Hero&) = delete;
    Hero& operator=(const Hero&) = delete;

    // Life in a scene.
    void init();
    void newLevel();
    void dispose() override;
    void stop();
    void setPause(bool value);
    bool isStopped() const { return isStopped_; }

    // Read-only views of where the hero is and what it does.
    bool isWalking() const override;
    int currentGround() const { return ground_; }
    int currentEntity() const { return currentEntityId_; }
    int currentPosition() const { return currentPosition_; }
    int status() const { return status_; }
    int speed() const { return speed_; }
    const std::string& walkSound() const { return walkSound_; }
    bool isHeroActive() const { return isHeroActive_; }
    int x() const override;
    int y() const override;

    // The walk target. Setting it this way is a touch's: listeners of hasNewPosition hear
    // it. setTarget() is every other writer's and tells nobody.
    int newPosition() const { return newPosition_; }
    void setNewPosition(int value);
    void setTarget(int value) { newPosition_ = value; }

    // What entities, the level and behaviours ask.
    void setStatus(int status) override;
    void setSpeed(int speed) override;
    void setWalkSound(const std::string& walkSound) override;
    void teleport(int ground, int position, int direction = 1) override;
    void entityReposition(int position, std::function<void()> callBack) override;
    void forceHide() override;
    void forceRecheck() override;
    void setGroundTeleport(int ground, const std::string& direction) override;
    void forceNewPosition(int value, int newX, int newY);

    // What the states, the walking model and the bubble ask.
    void changeState(HeroState& newState);
    void heroAction(const std::string& action);
    // The one place the hero is moved: refuses a position without ground point and one on
    // a blocking collider (unless repositioning by script); a refusal ends the walk where
    // the hero stands.
    void setPositionHeroToGround(int value);
    void checkEntityCollider();
    // The walking model's: the line the hero stands on, and its position on that line.
    void setGround(int ground) { ground_ = ground; }
    void setCurrentPosition(int value) { currentPosition_ = value; }

    // ICamera.
    int cameraX() const override;
    int cameraY() const override;
    bool hasReference() const override;
    void setAsCameraReference() override;
    void clearCameraReference() override;

    // Parts.
    const HeroDresses& heroDresses() const { return heroDresses_; }
    platform::display::Sprite& graphicalView() { return *graphicalView_; }
    const std::shared_ptr<platform::display::Sprite>& graphicalViewPtr() const { return graphicalView_; }
    BubbleController& getBubbleController() { return *bubbleUI_; }
    HeroGroundCalculations& groundCalculations() { return *groundCalculations_; }
    HeroState* currentState() const { return currentState_; }
    WalkState& walkState() { return *walkState_; }
    IdleState& idleState() { return *idleState_; }
    InsideState& insideState() { return *insideState_; }
    RepositionState& repositionState() { return *repositionState_; }
    NoState& noState() { return *noState_; }
    DontKnowState& dontKnowState() { return *dontKnowState_; }

    // (entity id, event type, value): "Enter", "Exit" and "Bubble".
    platform::core::Signal<int, const std::string&, int> hasEvent;
    // A touch set a new walk target.
    platform::core::Signal<> hasNewPosition;

protected:
    void update() override;

private:
    static void loadCommonAnimations();
    void refreshViews();
    void onMouseDown(const com::kovra::input::Touch& touch);

    HeroDresses heroDresses_;
    int status_ = -1;
    std::unique_ptr<WalkState> walkState_;
    std::unique_ptr<IdleState> idleState_;
    std::unique_ptr<InsideState> insideState_;
    std::unique_ptr<RepositionState> repositionState_;
    std::unique_ptr<NoState> noState_;
    std::unique_ptr<DontKnowState> dontKnowState_;
    HeroState* currentState_ = nullptr;
    bool isStopped_ = false;
    bool isHeroActive_ = false;
    int ground_ = -1;
    std::shared_ptr<platform::display::Sprite> graphicalView_;
    int newPosition_ = 0;
    int currentPosition_ = 0;
    int currentEntityId_ = -1;
    std::unique_ptr<BubbleController> bubbleUI_;
    std::unique_ptr<HeroGroundCalculations> groundCalculations_;
    int speed_ = DEFAULT_SPEED;
    std::string walkSound_;
    bool isReposition_ = false;
    bool subscribed_ = false;
};

}  // namespace orvanta::levels::entities::persistent::hero
