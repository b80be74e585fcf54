#include "orvanta/data/EntityNames.h"

#include <array>
#include <string>

#include "orvanta/data/entity/EntityData.h"

namespace orvanta::data {

namespace {
// Leaving play, and the glow shown or hidden.
constexpr std::array<std::string_view, 3> kStatesOfEveryEntity = {"Dispose", "ShowGlow", "HideGlow"};
// What the hero sends of the entity it meets: it comes in, goes out, taps the bubble.
constexpr std::array<std::string_view, 3> kHeroEvents = {"Enter", "Exit", "Bubble"};

bool isOneOf(const auto& names, std::string_view name) {
    for (const std::string_view known : names) {
        if (known == name) return true;
    }
    return false;
}
}  // namespace

bool EntityNames::isStateOf(const entity::EntityData& entity, std::string_view state) {
    return isOneOf(kStatesOfEveryEntity, state) || entity.states().contains(std::string(state));
}

bool EntityNames::isHeardFrom(const entity::EntityData& entity, std::string_view type) {
    if (isStateOf(entity, type) || isOneOf(kHeroEvents, type)) return true;
    for (const auto& [id, state] : entity.states()) {
        if (state == nullptr) continue;
        if (state->extraClass) return true;
        for (const auto& [frame, event] : state->eventsToDispatch()) {
            if (event != nullptr && event->event == type) return true;
        }
    }
    return false;
}

}  // namespace orvanta::data
