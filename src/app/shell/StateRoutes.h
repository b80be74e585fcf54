#pragma once

#include <string>
#include <vector>

#include "com/kovra/core/GameState.h"

namespace app::shell {

// Which state a (kind, target) pair from hasFinished leads to. A row names a kind and
// either one exact target or any target; an exact row wins over an any-target row of the
// same kind. The next state is always constructed with the target as its name. A pair
// that no row knows leads nowhere.
class StateRoutes {
public:
    // A later row for the same pair replaces the earlier one.
    void add(const std::string& kind, const std::string& target, com::kovra::core::GameStateFactory factory);
    void addAnyTarget(const std::string& kind, com::kovra::core::GameStateFactory factory);

    // The factory of the pair's row, or an empty one.
    com::kovra::core::GameStateFactory find(const std::string& kind, const std::string& target) const;

private:
    struct Row {
        std::string kind;
        std::string target;
        bool anyTarget;
        com::kovra::core::GameStateFactory factory;
    };
    void put(Row row);

    std::vector<Row> rows_;
};

}  // namespace app::shell
