#include "orvanta/levels/entities/components/EntityComposer.h"

#include <utility>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/ActionItemData.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/data/entity/GroundChangerData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/EntityBehaviourNames.h"
#include "orvanta/levels/EntityStateNames.h"
#include "orvanta/levels/entities/components/ColliderComponent.h"
#include "orvanta/levels/entities/components/EntityTimelineEvents.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/components/InitialStateSetter.h"
#include "orvanta/levels/entities/components/StateChanger.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels::entities::components {

using com::kovra::errors::throwError;
using persistent::hero::IHero;

namespace {
status::InventoryStatus& inventory() { return *status::LevelStatus::getInstance().inventory; }

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// One more start under way while it lives.
class NestedStart {
public:
    explicit NestedStart(int& count) : count_(count) { ++count_; }
    ~NestedStart() { --count_; }
    NestedStart(const NestedStart&) = delete;
    NestedStart& operator=(const NestedStart&) = delete;

private:
    int& count_;
};

// A completion while this many starts are under way waits for the next frame: the first
// state that completes at once moves on inside its start, the next one does not.
constexpr int STARTS_BEFORE_WAITING = 2;
}  // namespace

void EntityComposer::initPool() {
    com::kovra::memory::ObjectPools::initEntities(CLASS_NAME, [] { return std::make_shared<EntityComposer>(); });
}

EntityComposer::EntityComposer()
    : hasEvent(std::make_unique<EventSignal>()),
      stateChanger_(std::make_unique<StateChanger>(*this)),
      collider_(std::make_unique<ColliderComponent>(*this)),
      view_(std::make_shared<EntityViewComponent>(*this)),
      events_(std::make_unique<EntityTimelineEvents>(*this)) {}

EntityComposer::~EntityComposer() = default;

const std::string& EntityComposer::name() const {
    static const std::string none;
    return entityData_ ? entityData_->name() : none;
}

std::shared_ptr<data::entity::StateData> EntityComposer::stateData(const std::string& stateId) const {
    if (entityData_ == nullptr || stateId.empty()) return nullptr;
    return EntityStateNames::find(data::MainData::levelData.get(), *entityData_, stateId);
}

std::shared_ptr<data::entity::StateData> EntityComposer::getPreviousStateData() const {
    return stateData(previousState);
}

void EntityComposer::init(int entityId) {
    id = entityId;
    live_ = true;
    const auto& level = data::MainData::levelData;
    entityData_ = level != nullptr && entityId >= 0 && entityId < static_cast<int>(level->entities().size())
                      ? level->entities()[static_cast<std::size_t>(entityId)]
                      : nullptr;
    previousState.clear();
    currentState.clear();
    currentStateData = nullptr;
    deferredState_.reset();
    deferralReported_ = false;
    if (entityData_ == nullptr) {
        throwError("no entity record " + std::to_string(entityId) + " in the running level");
        canUpdate_ = false;
        return;
    }
    angle = entityData_->angle;
    initViewPosition(entityData_->x, entityData_->y);
    canUpdate_ = true;
    hasDelay_ = false;
    holdsFirstFrame_ = false;

    // Each later choice wins only when it names a state: a matching rule over a stored
    // state, a stored state over the default.
    std::string state = entityData_->defaultState().value_or("");
    if (const auto stored = status::LevelStatus::getInstance().getEntityState(name()); stored && !stored->empty()) {
        state = *stored;
    }
    if (const auto ruled = InitialStateSetter::getInitialState(id); ruled && !ruled->empty()) state = *ruled;

    currentState = state;
    if (state == DISPOSE) {
        canUpdate_ = false;
        return;
    }
    currentStateData = stateData(state);
    if (currentStateData == nullptr) {
        // Nothing sensible can be shown or done in a state the entity does not have.
        canUpdate_ = false;
        return;
    }
    updateComponents();
    // While a start delay runs the view keeps the picture it had, and an entity just set
    // up had none: a scene come back to would show an entity stored in such a state as
    // nothing until the delay ran out. It shows the state's first picture instead, still,
    // so that its animation still starts with its timeline.
    if (hasDelay_) {
        view_->updateView();
        view_->holdFirstFrame();
        holdsFirstFrame_ = true;
    }
}

void EntityComposer::heroEnter() {
    if (view_->hasView()) view_->showGlow();
    if (currentStateData != nullptr && currentStateData->toGround() != nullptr) {
        if (const auto hero = IHero::getInstance()) {
            const auto& change = *currentStateData->toGround();
            hero->setGroundTeleport(change.toGround, change.toGroundDirection.value_or(""));
        }
    }
}

bool EntityComposer::isChangingState() const { return stateChanger_->isChangingState; }

void EntityComposer::heroExit() {
    if (view_->hasView()) view_->hideGlow();
}

void EntityComposer::heroAction(int action) {
    if (action < 0 || currentStateData == nullptr || currentStateData->bubbleData() == nullptr) return;
    const auto& actions = currentStateData->bubbleData()->actions;
    if (action >= static_cast<int>(actions.size()) || actions[static_cast<std::size_t>(action)] == nullptr) {
        throwError("entity " + name() + " has no bubble action " + std::to_string(action));
        return;
    }
    const auto chosen = actions[static_cast<std::size_t>(action)];
    // The item goes before the change starts, also when the change is then dropped.
    if (!isEmpty(chosen->item) && !chosen->isKept) inventory().usedItem(*chosen->item);
    changeState(chosen->nextState.value_or(""));
}

int EntityComposer::actionForBubble() const {
    if (currentStateData == nullptr || currentStateData->bubbleData() == nullptr) return -2;
    const auto& bubble = *currentStateData->bubbleData();
    if (!bubble.hasActions()) return -1;
    for (std::size_t i = 0; i < bubble.actions.size(); ++i) {
        const auto& action = bubble.actions[i];
        if (action == nullptr) continue;
        if (isEmpty(action->item) || inventory().isPicked(*action->item)) return static_cast<int>(i);
    }
    return -1;
}

void EntityComposer::changeState(const std::string& newState) {
    // Out of play, released or never set up: nothing can change any more.
    if (!canChange()) return;
    // A behaviour kept across a run of states has no say while the next state is not yet
    // running (the hero walking in, its delay), as none would be there.
    const bool behaviourRuns = dynamicClass != nullptr && !hasDelay_ && !isChangingState();
    hasDelay_ = false;
    holdsFirstFrame_ = false;
    std::string target = newState;
    if (behaviourRuns) target = dynamicClass->changeState(target);
    if (entityData_ == nullptr) return;
    if (!entityData_->accepts(target)) {
        // Refused; the look-up tells the state it lacks.
        stateData(target);
        return;
    }
    // A change that goes ahead leaves nothing to a waiting one; the glow changes no state.
    if (entityData_->sends(target) && !stateChanger_->isChangingState) deferredState_.reset();
    stateChanger_->changeState(target);
}

void EntityComposer::changeStateOnCompletion(const std::string& nextState) {
    if (nestedStarts_ < STARTS_BEFORE_WAITING) {
        changeState(nextState);
        return;
    }
    if (!canChange()) return;
    if (!deferralReported_) {
        deferralReported_ = true;
        throwError("entity " + name() + ": instant completions in a row (" + currentState + " to " + nextState +
                   "); each waits for the next frame");
    }
    deferredState_ = nextState;
}

void EntityComposer::resumeDeferredChange() {
    if (!deferredState_) return;
    const std::string next = std::move(*deferredState_);
    deferredState_.reset();
    // Still the chain it was asked in: if the state it enters completes at once too, that
    // change waits for the next frame in turn.
    const NestedStart chain(nestedStarts_);
    changeState(next);
}

void EntityComposer::receiveEvent(const std::string& entityName, const std::string& event) {
    // Held: a record taken here changes the state, and the entity lets go of this one.
    const auto state = currentStateData;
    if (state == nullptr) return;
    for (const auto& record : state->eventsToListen()) {
        if (record == nullptr || record->name != entityName || record->type != event) continue;
        if (!isEmpty(record->item)) {
            if (!inventory().isPicked(*record->item)) continue;
            if (!record->isKept) inventory().usedItem(*record->item);
        }
        changeState(record->nextState.value_or(""));
        return;
    }
}

void EntityComposer::delayControl() {
    ++delayCounter_;
    if (currentStateData != nullptr && delayCounter_ > currentStateData->delay) {
        hasDelay_ = false;
        holdsFirstFrame_ = false;
        completeUpdateComponents();
        view_->play();
    }
}

void EntityComposer::updateComponents() {
    hasDelay_ = false;
    holdsFirstFrame_ = false;
    if (currentStateData == nullptr) return;
    if (currentStateData->delay <= 0) {
        completeUpdateComponents();
        return;
    }
    delayCounter_ = 0;
    hasDelay_ = true;
}

void EntityComposer::completeUpdateComponents() {
    if (currentStateData == nullptr) return;
    const NestedStart start(nestedStarts_);
    const auto state = currentStateData;
    collider_->setColliderToColliderGround();

    const std::string extraClass = state->extraClass.value_or("");
    if (extraClass.empty()) {
        clearDynamicClass();
    } else {
        if (hasDynamicClass && dynamicClassName != extraClass) clearDynamicClass();
        if (!hasDynamicClass) {
            dynamicClass = EntityBehaviourNames::create(extraClass, *this);
            if (dynamicClass != nullptr) {
                dynamicClassName = extraClass;
                hasDynamicClass = true;
            } else {
                // The entity plays on without the behaviour.
                throwError("no entity behaviour " + extraClass + " for entity " + name());
            }
        }
    }

    view_->updateView();
    events_->init();
    if (dynamicClass != nullptr) dynamicClass->update();
}

void EntityComposer::clearDynamicClass() {
    if (dynamicClass == nullptr) return;
    // Dropped first: a behaviour that asks its entity for anything while it goes finds
    // none attached.
    std::unique_ptr<specialFunctionalities::BasicFunctionality> behaviour = std::move(dynamicClass);
    hasDynamicClass = false;
    dynamicClassName.clear();
    behaviour->dispose();
}

void EntityComposer::clearForDisposeState() {
    canUpdate_ = false;
    deferredState_.reset();
    events_->dispose();
    view_->clearView();
    currentState = DISPOSE;
    currentStateData = nullptr;
    if (hasEvent != nullptr) hasEvent->dispatch(id, CHANGE_STATE_EVENT, DISPOSE);
    if (const auto hero = IHero::getInstance()) hero->forceRecheck();
    clearDynamicClass();
    stateChanger_->dispose();
}

void EntityComposer::setPause(bool value) {
    if (!live_) return;
    canUpdate_ = !value;
    if (value) {
        view_->pause();
        return;
    }
    if (currentState == DISPOSE || currentStateData == nullptr) canUpdate_ = false;
    if (!holdsFirstFrame_) view_->play();
}

void EntityComposer::dispose() {
    if (!live_) return;
    live_ = false;
    canUpdate_ = false;
    isDisposable = false;
    deferredState_.reset();
    events_->dispose();
    view_->clearView();
    if (currentState != DISPOSE) collider_->clearCollider();
    stateChanger_->dispose();
    hasEvent->removeAll();
    clearDynamicClass();
    currentStateData = nullptr;
    // The record is the ended level's: a composer waiting in the pool keeps none of it.
    entityData_ = nullptr;
    currentState = DISPOSE;
    angle = -1;
    // The base release is not run: the components stay for the next scene.
    if (auto self = weak_from_this().lock()) com::kovra::memory::ObjectPools::returnEntity(std::move(self));
}

void EntityComposer::update() {
    if (!canUpdate_) return;
    if (hasDelay_) {
        view_->update();
        delayControl();
        return;
    }
    if (dynamicClass != nullptr && !isChangingState()) dynamicClass->update();
    view_->update();
    events_->update();
    // Where a completion seen by the timeline would have changed the state.
    resumeDeferredChange();
}

void EntityComposer::positionUpdate() { view_->positionUpdate(); }

bool EntityComposer::canChange() const { return live_ && currentState != DISPOSE && currentStateData != nullptr; }

}  // namespace orvanta::levels::entities::components
