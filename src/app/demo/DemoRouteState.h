#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"

namespace app::demo {

// A state that, as soon as it is started, ends with the (kind, target) it was made with:
// the tests that play the demo's place without the title and the menu stand it in for
// them. Into a level, the menu's music is released first, as the menu does; the menu's
// button sounds stay, the level's pause menu and completion panel play them. The place's
// extras library is left loading for the level, as the level popup's Play and, before
// the first play, the title leave it; the final level, which no popup comes before,
// loads its own.
class DemoRouteState : public com::kovra::core::GameState {
public:
    static constexpr const char* DEMO_PLACE = "harbour";

    // By default into the demo's place.
    explicit DemoRouteState(const std::string& name, std::string kind = "level", std::string target = DEMO_PLACE);
    ~DemoRouteState() override;

    void init() override;
    // Keeps the place's extras library for the level, as the menu keeps its per-state
    // libraries but its own.
    void clearStateAssets() override;

    const std::string& kind() const { return kind_; }
    const std::string& target() const { return target_; }

private:
    void leave();
    void loadPlaceExtras() const;

    std::string kind_;
    std::string target_;
};

}  // namespace app::demo
