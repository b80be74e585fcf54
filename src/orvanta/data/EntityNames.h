#pragma once

#include <string_view>

namespace orvanta::data::entity {
class EntityData;
}

namespace orvanta::data {

// The names an entity answers to in the records of its scene and its place: the states
// it can be sent to or found in, and what the others can hear of it.
class EntityNames {
public:
    EntityNames() = delete;

    // One of its states, or leaving play and its glow shown or hidden, which every
    // entity can be sent to.
    static bool isStateOf(const entity::EntityData& entity, std::string_view state);
    // What a listener can hear of the entity: a state it comes to, what the hero does at
    // it (comes in, goes out, taps its bubble) or an event one of its states fires. An
    // entity one of whose states has a behaviour of its own may send anything, and
    // everything counts as heard of it.
    static bool isHeardFrom(const entity::EntityData& entity, std::string_view type);
};

}  // namespace orvanta::data
