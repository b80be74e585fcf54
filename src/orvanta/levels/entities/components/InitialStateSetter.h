#pragma once

#include <optional>
#include <string>

namespace orvanta::levels::entities::components {

// Chooses an entity's start state from its initial-state rules, which apply only on
// arrival from another scene of the same place.
class InitialStateSetter {
public:
    InitialStateSetter() = delete;

    // The state of the first rule of entity `id` that holds, its used items marked used;
    // nothing when no rule holds or no scene was left before.
    static std::optional<std::string> getInitialState(int id);
};

}  // namespace orvanta::levels::entities::components
