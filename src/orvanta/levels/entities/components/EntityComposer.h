#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/kovra/core/ViewGameComponent.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"
#include "platform/core/Signal.h"

namespace orvanta::data::entity {
class StateData;
}  // namespace orvanta::data::entity

namespace orvanta::levels::specialFunctionalities {
class BasicFunctionality;
}

namespace orvanta::levels::entities::components {

class StateChanger;
class ColliderComponent;
class EntityViewComponent;
class EntityTimelineEvents;

// One running scene entity: a door, a lever, a character. Its entity record and the
// record of its current state drive everything it does: the animation it shows, the
// collider it lays on the ground, its timeline events, its answers to the hero and to
// other entities, and its state changes. Its position is the entity's position in
// scene coordinates.
//
// Composers are pooled: the pool builds them all at start-up, a scene borrows one per
// entity record, init() makes it live and dispose() gives it back; the four components
// are built once and kept.
class EntityComposer : public com::kovra::core::ViewGameComponent {
public:
    static constexpr const char* HERO_EVENT = data::entity::EntityDispatchEventData::HERO_EVENT;
    static constexpr const char* CUSTOM_EVENT = "Custom";
    static constexpr const char* LEVEL_EVENT = "Level";
    static constexpr const char* CAMERA_EFFECT_EVENT = data::entity::EntityDispatchEventData::CAMERA;
    static constexpr const char* HERO_SPEED = data::entity::EntityDispatchEventData::HERO_SPEED;
    static constexpr const char* HERO_WALK = "HeroWalk";
    static constexpr const char* ACHIEVEMENTS_EVENT = "AchievementsEvt";
    static constexpr const char* CHANGE_STATE_EVENT = "ChangeState";
    static constexpr const char* LEVEL_COMPLETED_EVENT = "LevelCompleted";
    // The changes every entity takes besides its states are the entity record's.
    static constexpr const char* DISPOSE = data::entity::EntityData::DISPOSE;
    static constexpr const char* SHOW_GLOW = data::entity::EntityData::SHOW_GLOW;
    static constexpr const char* HIDE_GLOW = data::entity::EntityData::HIDE_GLOW;
    static constexpr const char* PICKED_ITEM = "PickedItem";
    // How the pool names its entities in its exhaustion report.
    static constexpr const char* CLASS_NAME = "orvanta.levels.entities.components::EntityComposer";

    // Fills the game's entity pool with composers (start-up, tests and the demo).
    static void initPool();

    EntityComposer();
    ~EntityComposer() override;

    // (entity id, type, event).
    using EventSignal = platform::core::Signal<int, const std::string&, const std::string&>;

    int id = -1;
    std::unique_ptr<EventSignal> hasEvent;
    // The state left at the latest change (empty before any).
    std::string previousState;
    // Null once the entity is in "Dispose".
    std::shared_ptr<data::entity::StateData> currentStateData;
    std::string currentState;
    // Degrees from the entity record; -1 shows the view unrotated.
    int angle = 0;
    bool hasDynamicClass = false;
    std::unique_ptr<specialFunctionalities::BasicFunctionality> dynamicClass;
    std::string dynamicClassName;

    // The entity record's name.
    const std::string& name() const;
    const std::string& getPreviousState() const { return previousState; }
    // The record of previousState among the entity's states; null when none.
    std::shared_ptr<data::entity::StateData> getPreviousStateData() const;
    // The record of that state among the entity's states; null when it has none. Every
    // state play puts the entity in is looked up here, and one it lacks is told
    // (EntityStateNames).
    std::shared_ptr<data::entity::StateData> stateData(const std::string& stateId) const;
    const std::shared_ptr<data::entity::StateData>& getCurrentStateData() const { return currentStateData; }
    const std::string& getCurrentState() const { return currentState; }
    EntityViewComponent& viewEntity() const { return *view_; }
    // The entity record of the running level; null before init().
    const std::shared_ptr<data::entity::EntityData>& entityData() const { return entityData_; }

    // Sets the entity up for the running level: position, start state, components.
    virtual void init(int entityId);
    // The hero reached the entity: glow on, ground change handed to the hero.
    virtual void heroEnter();
    virtual bool isChangingState() const;
    // The hero left: glow off.
    virtual void heroExit();
    // The hero chose bubble action `action` (negative: nothing).
    virtual void heroAction(int action);
    // -2 without bubble, -1 without usable action, else the first usable action.
    virtual int actionForBubble() const;
    // Asks for a change; the behaviour may rewrite it, the changer may drop it.
    virtual void changeState(const std::string& newState);
    // The change the current state's completion actions chose. One asked during the
    // start of a state that was itself entered during the start of another (two states
    // in a row that complete at once, say without animation) waits for the end of the
    // next frame update: states that complete into each other would otherwise start one
    // inside the other without end.
    virtual void changeStateOnCompletion(const std::string& nextState);
    // An entity this one listens to sent `event`.
    virtual void receiveEvent(const std::string& entityName, const std::string& event);
    int getId() const { return id; }
    virtual void delayControl();
    // Starts the current state's components, honouring its delay.
    virtual void updateComponents();
    virtual void completeUpdateComponents();
    virtual void clearDynamicClass();
    // Puts the entity out of play when it enters "Dispose".
    virtual void clearForDisposeState();
    virtual void setPause(bool value);

    // Releases the entity for the next scene and gives it back to the pool. The
    // components stay for the next use.
    void dispose() override;

    StateChanger& stateChanger() const { return *stateChanger_; }
    ColliderComponent& collider() const { return *collider_; }
    EntityTimelineEvents& events() const { return *events_; }
    bool canUpdate() const { return canUpdate_; }
    bool hasDelay() const { return hasDelay_; }
    // Set up in a state with a start delay, the entity shows that state's first picture,
    // still, until the delay runs out.
    bool holdsFirstFrame() const { return holdsFirstFrame_; }

protected:
    void update() override;
    // A position set on the entity (a behaviour moving it) moves what it shows.
    void positionUpdate() override;

private:
    // Live, in play and in a known state.
    bool canChange() const;
    // Makes the change a completion left waiting, if any.
    void resumeDeferredChange();

    std::unique_ptr<StateChanger> stateChanger_;
    std::unique_ptr<ColliderComponent> collider_;
    std::shared_ptr<EntityViewComponent> view_;
    std::unique_ptr<EntityTimelineEvents> events_;
    std::shared_ptr<data::entity::EntityData> entityData_;
    int delayCounter_ = 0;
    bool hasDelay_ = false;
    bool holdsFirstFrame_ = false;
    bool canUpdate_ = false;
    // Set up for a scene and not yet given back.
    bool live_ = false;
    // Starts of this entity's states under way, one inside the other.
    int nestedStarts_ = 0;
    // The change a completion left waiting for the next frame; any change that goes
    // ahead first takes its place.
    std::optional<std::string> deferredState_;
    // A waiting change is reported once a scene.
    bool deferralReported_ = false;
};

}  // namespace orvanta::levels::entities::components
