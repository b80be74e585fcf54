/*
 * Keeps the routes in one list, with at most one row for a given kind, any-target flag and target:
 * put swaps the factory in place, so the order of adding never changes what find returns.
 */
#include "app/shell/StateRoutes.h"

#include <utility>

namespace app::shell {

using com::kovra::core::GameStateFactory;

void StateRoutes::add(const std::string& kind, const std::string& target, GameStateFactory factory) {
    put({kind, target, false, std::move(factory)});
}

void StateRoutes::addAnyTarget(const std::string& kind, GameStateFactory factory) {
    put({kind, {}, true, std::move(factory)});
}

void StateRoutes::put(Row row) {
    for (Row& existing : rows_) {
        if (existing.kind == row.kind && existing.anyTarget == row.anyTarget && existing.target == row.target) {
            existing.factory = std::move(row.factory);
            return;
        }
    }
    rows_.push_back(std::move(row));
}

GameStateFactory StateRoutes::find(const std::string& kind, const std::string& target) const {
    // Remembered rather than returned at once, since an exact row may stand later: with an
    // any-target row for "level" ahead of one for "ending", that pair still gets its own factory.
    const Row* anyTarget = nullptr;
    for (const Row& row : rows_) {
        if (row.kind != kind) continue;
        if (!row.anyTarget && row.target == target) return row.factory;
        if (row.anyTarget) anyTarget = &row;
    }
    return anyTarget != nullptr ? anyTarget->factory : GameStateFactory{};
}

}  // namespace app::shell
