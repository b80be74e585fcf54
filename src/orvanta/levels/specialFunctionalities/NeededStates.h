#pragma once

#include <string>
#include <vector>

#include "orvanta/data/DamageNotice.h"

namespace orvanta::levels::specialFunctionalities {

// The states a behaviour puts the scene's entities in by names of its own, as the
// behaviour declares them: each is declared to the one look-up of an entity's state as
// the behaviour is built, so that a state the scene lacks is told then, with what the
// scene goes without, and told the same way when play asks for it.
class NeededStates {
public:
    using Weight = data::DamageNotice::Weight;

    // One state of one entity.
    struct State {
        std::string entity;
        std::string state;
        // The entity's state it is entered from or asked in place of: an entity without
        // it is never put in `state`. Empty: any.
        std::string from;
        Weight weight;
    };

    static NeededStates ofLevelBehaviour(const std::string& name, std::vector<State> states);
    static NeededStates ofEntityBehaviour(const std::string& name, std::vector<State> states);

    // Declares every state of an entity the running scene has; an entity it lacks is
    // skipped (a level behaviour's are NeededEntities' to tell).
    void check() const;

private:
    // `asker` as a line names it: "its level behaviour GiantRoom".
    NeededStates(std::string asker, std::vector<State> states);

    std::string asker_;
    std::vector<State> states_;
};

}  // namespace orvanta::levels::specialFunctionalities
