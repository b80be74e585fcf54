#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "orvanta/data/entity/ActionItemData.h"

namespace orvanta::data::entity {

// The action bubble of a state: its offset from the entity, icon, rotation and the
// actions it offers, in file order.
class BubbleData {
public:
    static constexpr std::int32_t USE = 0;
    static constexpr std::int32_t UP = 1;
    static constexpr std::int32_t DOWN = 2;
    static constexpr std::int32_t LEFT = 3;
    static constexpr std::int32_t RIGHT = 4;
    // An action's next state may make only the hero react, the entity staying as it is.
    static constexpr const char* HERO_NO = "HeroNo";
    static constexpr const char* HERO_DONT_KNOW = "HeroDontKnow";

    static bool isHeroReaction(std::string_view next) { return next == HERO_NO || next == HERO_DONT_KNOW; }

    explicit BubbleData(double x = 0, double y = 0, std::int32_t type = 0, std::int32_t rotation = 0)
        : x(x), y(y), type(type), rotation(rotation) {}

    double x;
    double y;
    std::int32_t type;
    std::int32_t rotation;
    std::vector<std::shared_ptr<ActionItemData>> actions;

    bool hasActions() const { return !actions.empty(); }
};

}  // namespace orvanta::data::entity
