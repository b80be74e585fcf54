#pragma once

#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/NeededStates.h"

namespace orvanta::levels::specialFunctionalities {

// The witch at her cauldron asks for the ingredients still missing, and a giving state
// reached with exactly two of the three grants the special item.
class CauldronWitch : public BasicFunctionality {
public:
    static constexpr const char* NAME = "CauldronWitch";
    static constexpr const char* FAIRY = "GotFairy";
    static constexpr const char* TOOTH = "GotTooth";
    static constexpr const char* ROSE = "GotRose";
    static constexpr const char* REWARD = "SpecialClassAll";
    static constexpr const char* ASK = "AskSpecialClass";
    static constexpr const char* GIVE = "Give";

    explicit CauldronWitch(entities::components::EntityComposer* entityComposer);

    // The states she asks in, in place of ASK, which the scene can be finished without.
    static std::vector<NeededStates::State> stateNames(const std::string& witch);

    std::string changeState(const std::string& newState) override;

    // The request for what is missing, given what is picked.
    static std::string askFor(bool fairy, bool tooth, bool rose);
};

}  // namespace orvanta::levels::specialFunctionalities
