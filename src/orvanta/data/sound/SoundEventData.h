#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace orvanta::data::sound {

// One sound action a state fires at a frame of its animation. The action numbers are the
// sound subsystem's (play 0, stop 1, fade 2, fade-stop 3, volume 4, distance 5,
// fade-play-from-0 6, synchronised play 7).
class SoundEventData {
public:
    SoundEventData(std::int32_t frame, std::string id, std::int32_t action)
        : frame(frame), id(std::move(id)), action(action) {}

    std::int32_t frame;
    std::string id;
    std::int32_t action;
    bool hasItem = false;
    std::int32_t fadeFrames = -1;
    double fadeFinal = std::numeric_limits<double>::quiet_NaN();
    std::int32_t disX = 0;
    std::int32_t disY = 0;
    // -1: no volume was given with the event.
    double volumeModifier = -1;
    std::optional<std::string> syncTo;

    const std::optional<std::string>& item() const { return item_; }
    void item(std::optional<std::string> value) {
        hasItem = value.has_value();
        item_ = std::move(value);
    }

private:
    std::optional<std::string> item_;
};

}  // namespace orvanta::data::sound
