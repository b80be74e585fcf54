#pragma once

#include <array>
#include <string>

#include "orvanta/data/NameResolver.h"

namespace orvanta::levels::entities::persistent::hero {

// The hero's animations by the names its states show, and where a name the common
// animation list lacks is told: the states take their names from here, and the list is
// checked against the same names as it is read.
class HeroAnimations {
public:
    static constexpr const char* WALK = "HeroWalk";
    static constexpr const char* IDLE = "HeroIdle";
    static constexpr const char* NO = "HeroNo";
    static constexpr const char* DONT_KNOW = "HeroDontKnow";
    static constexpr std::array<const char*, 4> ALL{WALK, IDLE, NO, DONT_KNOW};

    HeroAnimations() = delete;

    // The common animation list, as its lines name it.
    static std::string listFile();
    // An animation or a piece the hero shows that leads nowhere costs a look: the hero
    // still walks, stops and reacts, unseen or without a part of him.
    static data::NameResolver animations();
    static data::NameResolver pieces();
    // Asks the loaded list for each of the states' animations.
    static void check();
};

}  // namespace orvanta::levels::entities::persistent::hero
