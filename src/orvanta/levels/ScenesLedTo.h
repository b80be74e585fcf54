#pragma once

#include <set>
#include <string>

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// The scenes a scene's entities lead the player to through their "Level" events: neither
// the scene itself nor the place's completion, each named once.
class ScenesLedTo {
public:
    ScenesLedTo() = delete;

    static std::set<std::string> from(const data::LevelData& scene);
};

}  // namespace orvanta::levels
