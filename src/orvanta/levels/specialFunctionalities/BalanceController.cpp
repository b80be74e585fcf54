#include "orvanta/levels/specialFunctionalities/BalanceController.h"

#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/specialFunctionalities/SceneEntities.h"

namespace orvanta::levels::specialFunctionalities {

std::string BalanceController::changeState(const std::string& newState) {
    const bool idles = newState.find("Idle") != std::string::npos && newState.find("Dark") == std::string::npos;
    requestOnBalls(idles ? newState : EMPTY);
    return newState;
}

void BalanceController::requestOnBalls(const std::string& state) {
    // Looked up on every request: a ball is never held past the scene that has it.
    for (const char* ball : BALLS) {
        if (const auto entity = SceneEntities::byName(ball)) entity->changeState(state);
    }
}

}  // namespace orvanta::levels::specialFunctionalities
