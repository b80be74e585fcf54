#pragma once

#include <array>
#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/NeededStates.h"

namespace orvanta::levels::specialFunctionalities {

// The mystery box rolls, once per run of states naming it, which of three attacks
// answers a fright from the left and which one a fright from the right, and writes the
// choice into the listen records of its current state.
class MisteryBoxRandomAction : public BasicFunctionality {
public:
    static constexpr const char* NAME = "MisteryBoxRandomAction";
    static constexpr const char* FRIGHT_LEFT = "BoxFrightLeft";
    static constexpr const char* FRIGHT_RIGHT = "BoxFrightRight";
    static constexpr std::array<const char*, 3> RIGHT_ACTIONS{"AttackRight1", "AttackRight2", "AttackRight3"};
    static constexpr std::array<const char*, 3> LEFT_ACTIONS{"AttackLeft1", "AttackLeft2", "AttackLeft3"};

    explicit MisteryBoxRandomAction(entities::components::EntityComposer* entityComposer);

    // Every attack it may choose, which the scene can be finished without.
    static std::vector<NeededStates::State> stateNames(const std::string& box);

private:
    // An index 0..2 from a draw in [0, 1).
    static std::size_t roll();
};

}  // namespace orvanta::levels::specialFunctionalities
