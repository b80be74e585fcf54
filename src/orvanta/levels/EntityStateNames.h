#pragma once

#include <memory>
#include <string>

#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {
class LevelData;
}
namespace orvanta::data::entity {
class EntityData;
class StateData;
}  // namespace orvanta::data::entity

namespace orvanta::levels {

// An entity's state by its name, as play asks for it (an entity set up in a state, put in
// one): the one look-up, which tells a miss as a damaged record of the running scene's
// level file, naming the state and the entity. A name the level file gives was checked as
// the file was read, and its miss breaks the scene. A name a behaviour gives is declared
// by the behaviour as it is built, with what the scene goes without when the entity lacks
// it: its miss is told then, before the player gets there, and told the same way
// whenever play asks for it.
class EntityStateNames {
public:
    // Who puts the entity in the state by name ("its level behaviour LavaRoom"), and what
    // a miss costs the scene.
    struct Need {
        std::string asker;
        data::DamageNotice::Weight weight = data::DamageNotice::Weight::CannotBePlayed;
    };

    EntityStateNames() = delete;

    // The record of `state` among `entity`'s states; null, and told, when it has none.
    // Without a running scene (`level` null) nothing is told.
    static std::shared_ptr<data::entity::StateData> find(const data::LevelData* level,
                                                         const data::entity::EntityData& entity,
                                                         const std::string& state);
    // Declares that `need.asker` puts `entity`, of the scene `level`, in `state` by name,
    // and looks it up.
    static void declare(const data::LevelData& level, const data::entity::EntityData& entity, const std::string& state,
                        Need need);
};

}  // namespace orvanta::levels
