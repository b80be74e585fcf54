#pragma once

#include <optional>

#include "platform/display/Point.h"

namespace orvanta::sound {

// Where the entities of the running level stand, for the sounds that fade with the
// distance to theirs. The levels stand above the sounds: they install the lookup when a
// level builds its entities.
class EntityPlaces {
public:
    // The entity's position; nothing when no level runs or the id names no entity.
    using Lookup = std::optional<platform::display::Point> (*)(int entityId);

    EntityPlaces() = delete;

    // Kept until the shared state is reset.
    static void install(Lookup lookup);
    // Nothing while no lookup is installed.
    static std::optional<platform::display::Point> find(int entityId);
};

}  // namespace orvanta::sound
