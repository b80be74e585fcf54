#pragma once

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// The entity behaviours a level file's states name, asked of the behaviours' table as
// the scene opens: one that does not exist is told then, not only when the player
// reaches the state that names it.
class EntityBehaviourNames {
public:
    EntityBehaviourNames() = delete;

    static void check(const data::LevelData& level);
};

}  // namespace orvanta::levels
