/*
 * Looks up an entity's state by name and grades a miss by what was declared about it. declare
 * stores a need in a table shared by the whole program, then runs find at once; later calls to
 * find consult the same table, so a declaration must come before the look-ups it is to affect.
 */
#include "orvanta/levels/EntityStateNames.h"

#include <map>
#include <tuple>
#include <utility>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "platform/core/Singletons.h"

namespace orvanta::levels {

namespace {
// (level file, entity, state): a declaration holds for the file's entity whichever run of
// the scene made it, as the behaviours declare the same states each time.
using Declared = std::tuple<std::string, std::string, std::string>;

std::map<Declared, EntityStateNames::Need>& declared() {
    static std::map<Declared, EntityStateNames::Need> needs;
    return needs;
}

// Empties the table when the singletons are reset, so that needs declared before do not grade
// later misses.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { declared().clear(); });
}  // namespace

std::shared_ptr<data::entity::StateData> EntityStateNames::find(const data::LevelData* level,
                                                                const data::entity::EntityData& entity,
                                                                const std::string& state) {
    const auto lookUp = [&entity](const std::string& id) { return entity.state(id); };
    if (level == nullptr) return lookUp(state);
    const auto need = declared().find({level->file(), entity.name(), state});
    const bool declaredHere = need != declared().end();
    // A name nobody declared counts as breaking the scene, as does one declared with a weight
    // other than PlaysWithout.
    const bool playsOn = declaredHere && need->second.weight == data::DamageNotice::Weight::PlaysWithout;
    const auto resolver =
        playsOn ? data::NameResolver::costsScene(*level, "state") : data::NameResolver::breaksScene(*level, "state");
    return resolver.of("the entity " + entity.name())
        .resolve(state, lookUp, declaredHere ? need->second.asker : std::string());
}

void EntityStateNames::declare(const data::LevelData& level, const data::entity::EntityData& entity,
                               const std::string& state, Need need) {
    // Stored before the look-up, which reads it back for the weight and the asker. A repeated
    // declaration replaces the earlier need.
    declared().insert_or_assign({level.file(), entity.name(), state}, std::move(need));
    find(&level, entity, state);
}

}  // namespace orvanta::levels
