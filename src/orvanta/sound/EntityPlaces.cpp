/*
 * Keeps one plain function pointer that answers where an entity stands, so that asking needs no
 * knowledge of levels; resetting the singletons clears it.
 */
#include "orvanta/sound/EntityPlaces.h"

#include "platform/core/Singletons.h"

namespace orvanta::sound {

namespace {
EntityPlaces::Lookup lookup = nullptr;
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { lookup = nullptr; });
}  // namespace

void EntityPlaces::install(Lookup value) { lookup = value; }

std::optional<platform::display::Point> EntityPlaces::find(int entityId) {
    if (lookup == nullptr) return std::nullopt;
    return lookup(entityId);
}

}  // namespace orvanta::sound
