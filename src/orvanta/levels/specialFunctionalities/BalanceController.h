#pragma once

#include <array>
#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/NeededStates.h"

namespace orvanta::levels::specialFunctionalities {

// The balance carries three balls: while it idles (and is not dark) each ball takes the
// balance's own state, otherwise every ball is emptied. The balance itself always enters
// what it was asked.
class BalanceController : public BasicFunctionality {
public:
    static constexpr const char* NAME = "BalanceController";
    static constexpr std::array<const char*, 3> BALLS{"Ball1_CL", "Ball2_CM", "Ball3_CR"};
    static constexpr const char* EMPTY = "Empty";

    explicit BalanceController(entities::components::EntityComposer* entityComposer);

    // What it puts each ball in, given the balance's states: the balance's idle states
    // and EMPTY, which the scene can be finished without.
    static std::vector<NeededStates::State> stateNames(const std::vector<std::string>& balanceStates);

    std::string changeState(const std::string& newState) override;

private:
    // Whether the balls take the balance's `state` (or are emptied).
    static bool idles(const std::string& state);
    // Asks each ball of the scene, in order, for that state; a ball the scene lacks is
    // skipped, and a ball still changing drops the request.
    static void requestOnBalls(const std::string& state);
};

}  // namespace orvanta::levels::specialFunctionalities
