#pragma once

namespace orvanta::data::entity {
class EntityData;
}

namespace orvanta::levels::entities::components {

// How long a state whose animation no library holds still plays, showing nothing, before
// its completion leads on. The lost clip's length went with it; the entity's other moves
// are the measure at hand, as an entity's moves share a pace (a rise and a sink, a climb
// and a descent). An entity with no other animation (a scene's arrival) loses no time.
class LostAnimationLength {
public:
    LostAnimationLength() = delete;

    // The frames the entity's longest animation that is there takes to reach its last
    // frame; 0 when it has none of more than one frame.
    static int frames(const data::entity::EntityData& entity);
};

}  // namespace orvanta::levels::entities::components
