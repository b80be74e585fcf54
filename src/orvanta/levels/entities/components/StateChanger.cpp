#include "orvanta/levels/entities/components/StateChanger.h"

#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/InOutData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/components/ColliderComponent.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels::entities::components {

using persistent::hero::IHero;

StateChanger::StateChanger(EntityComposer& entityComposer) : entityComposer_(entityComposer) {}

void StateChanger::dispose() {
    isChangingState = false;
    newState_.clear();
    // A walk still under way must not finish a change of an entity that moved on.
    ++generation_;
}

void StateChanger::changeState(const std::string& newState) {
    if (isChangingState) return;
    isChangingState = true;
    if (newState == EntityComposer::SHOW_GLOW) {
        entityComposer_.heroEnter();
        isChangingState = false;
        return;
    }
    if (newState == EntityComposer::HIDE_GLOW) {
        entityComposer_.heroExit();
        isChangingState = false;
        return;
    }
    newState_ = newState;
    exitState();
}

void StateChanger::exitState() {
    const auto& state = entityComposer_.getCurrentStateData();
    if (state != nullptr && state->exit() != nullptr) {
        if (const auto hero = IHero::getInstance()) {
            hero->teleport(state->exit()->ground, state->exit()->position, state->exit()->direction);
        }
    }
    exitStateCompleted();
}

void StateChanger::exitStateCompleted() {
    // Held: the entity drops its record when it goes out of play below.
    const auto state = entityComposer_.getCurrentStateData();
    if (state != nullptr) {
        if (state->hasUsedEnd) useItems(state->usedItemsEnd);
        if (state->hasStoredEnd) pickItems(state->storedItemsEnd);
    }
    entityComposer_.previousState = entityComposer_.currentState;
    entityComposer_.collider().clearCollider();
    // A run of states naming one behaviour class shares one instance and what it learnt;
    // any other change ends it here. The entity does not consult a kept one until the new
    // state's components start.
    if (!namesBehaviourOfEntity(newState_)) entityComposer_.clearDynamicClass();
    entityComposer_.viewEntity().clearCameraReference();
    if (newState_ == EntityComposer::DISPOSE) {
        entityComposer_.clearForDisposeState();
        return;
    }
    enterState();
}

bool StateChanger::namesBehaviourOfEntity(const std::string& state) const {
    if (!entityComposer_.hasDynamicClass) return false;
    const auto& record = entityComposer_.entityData();
    if (record == nullptr) return false;
    const auto found = record->state(state);
    return found != nullptr && found->extraClass.value_or("") == entityComposer_.dynamicClassName;
}

void StateChanger::enterState() {
    entityComposer_.currentState = newState_;
    entityComposer_.currentStateData = entityComposer_.stateData(newState_);

    const auto& state = entityComposer_.currentStateData;
    const auto hero = IHero::getInstance();
    if (state == nullptr || state->enter() == nullptr || hero == nullptr) {
        // Without a hero there is nobody to walk in: the change completes at once.
        enterStateCompleted();
        return;
    }
    if (state->enter()->noWalk) {
        hero->forceHide();
        enterStateCompleted();
        return;
    }
    const unsigned walk = generation_;
    hero->entityReposition(state->enter()->position, [this, walk] {
        if (walk == generation_ && isChangingState) enterStateCompleted();
    });
}

void StateChanger::enterStateCompleted() {
    const auto state = entityComposer_.getCurrentStateData();
    const bool refreshHero = state != nullptr && state->hasToRefreshHeroPos;
    if (state != nullptr) {
        if (state->hasUsedInit) useItems(state->usedItemsInit);
        if (state->hasStoredInit) pickItems(state->storedItemsInit);
    }
    // The entity's own listeners find it still changing and cannot start a second one.
    entityComposer_.hasEvent->dispatch(entityComposer_.getId(), EntityComposer::CHANGE_STATE_EVENT, newState_);
    isChangingState = false;
    entityComposer_.updateComponents();
    entityComposer_.viewEntity().play();
    if (refreshHero) {
        if (const auto hero = IHero::getInstance()) hero->forceRecheck();
    }
}

void StateChanger::useItems(const std::vector<std::string>& items) {
    auto& inventory = *status::LevelStatus::getInstance().inventory;
    for (const std::string& item : items) inventory.usedItem(item);
}

void StateChanger::pickItems(const std::vector<std::shared_ptr<data::entity::StoredItemsData>>& items) {
    auto& inventory = *status::LevelStatus::getInstance().inventory;
    for (const auto& item : items) {
        if (item != nullptr) inventory.pickItem(*item);
    }
}

}  // namespace orvanta::levels::entities::components
