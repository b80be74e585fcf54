#pragma once

#include <array>
#include <string>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace orvanta::levels::specialFunctionalities {

// The balance carries three balls: while it idles (and is not dark) each ball takes the
// balance's own state, otherwise every ball is emptied. The balance itself always enters
// what it was asked.
class BalanceController : public BasicFunctionality {
public:
    static constexpr std::array<const char*, 3> BALLS{"Ball1_CL", "Ball2_CM", "Ball3_CR"};
    static constexpr const char* EMPTY = "Empty";

    using BasicFunctionality::BasicFunctionality;

    std::string changeState(const std::string& newState) override;

private:
    // Asks each ball of the scene, in order, for that state; a ball the scene lacks is
    // skipped, and a ball still changing drops the request.
    static void requestOnBalls(const std::string& state);
};

}  // namespace orvanta::levels::specialFunctionalities
