/*
 * Copies the balance's idle states onto the balls and empties them in its other states, while the
 * balance's own request passes through unchanged. The constructor declares the states the balls
 * may be asked for, chosen by the same idles test that changeState applies, so the declared list
 * and the requests agree.
 */
#include "orvanta/levels/specialFunctionalities/BalanceController.h"

#include "orvanta/data/entity/EntityData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/specialFunctionalities/SceneEntities.h"

namespace orvanta::levels::specialFunctionalities {

BalanceController::BalanceController(entities::components::EntityComposer* entityComposer)
    : BasicFunctionality(entityComposer) {
    if (entityComposer_ == nullptr || entityComposer_->entityData() == nullptr) return;
    NeededStates::ofEntityBehaviour(NAME, stateNames(entityComposer_->entityData()->stateIds())).check();
}

std::vector<NeededStates::State> BalanceController::stateNames(const std::vector<std::string>& balanceStates) {
    std::vector<NeededStates::State> states;
    for (const char* ball : BALLS) {
        // EMPTY is listed for each ball even when the balance has no idle state. Balance states
        // "IdleLeft", "IdleDark" and "Fall" give each ball EMPTY and "IdleLeft", six entries in
        // all.
        states.push_back({ball, EMPTY, "", NeededStates::Weight::PlaysWithout});
        for (const std::string& state : balanceStates) {
            if (idles(state)) states.push_back({ball, state, "", NeededStates::Weight::PlaysWithout});
        }
    }
    return states;
}

bool BalanceController::idles(const std::string& state) {
    // Both words are matched anywhere in the name and with case, so "idle" does not count.
    return state.find("Idle") != std::string::npos && state.find("Dark") == std::string::npos;
}

std::string BalanceController::changeState(const std::string& newState) {
    requestOnBalls(idles(newState) ? newState : EMPTY);
    return newState;
}

void BalanceController::requestOnBalls(const std::string& state) {
    // Looked up on every request: a ball is never held past the scene that has it.
    for (const char* ball : BALLS) {
        if (const auto entity = SceneEntities::byName(ball)) entity->changeState(state);
    }
}

}  // namespace orvanta::levels::specialFunctionalities
