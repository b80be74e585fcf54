#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orvanta::data::entity {

// An event a state fires at a frame of its animation: its kind ("Camera",
// "AchievementsEvt", "Level", ...) and its text (for "Camera", the effect's name).
class EntityDispatchEventData {
public:
    // The kinds whose text play reads as a whole number: the hero's dress, by its index,
    // and the hero's step, which goes forward, so is 1 or more.
    static constexpr const char* HERO_EVENT = "HeroEvent";
    static constexpr const char* HERO_SPEED = "HeroSpeed";
    static constexpr std::int32_t LEAST_STEP = 1;

    EntityDispatchEventData(std::int32_t frame, std::optional<std::string> type, std::optional<std::string> event)
        : frame(frame), type(std::move(type)), event(std::move(event)) {}

    std::int32_t frame;
    std::optional<std::string> type;
    std::optional<std::string> event;

    // The kind of the camera's effects: all such an event does is shake the camera.
    static constexpr const char* CAMERA = "Camera";
};

}  // namespace orvanta::data::entity
