#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"

namespace app::demo {

// A state that, as soon as it is started, ends with the (kind, target) it was made with:
// the tests that play the demo's place without the title and the menu stand it in for
// them. Into a level, the menu's music is released
// first, as the menu does; the menu's button sounds stay, the level's pause menu and
// completion panel play them.
class DemoRouteState : public com::kovra::core::GameState {
public:
    static constexpr const char* DEMO_PLACE = "harbour";

    // By default into the demo's place.
    explicit DemoRouteState(const std::string& name, std::string kind = "level", std::string target = DEMO_PLACE);
    ~DemoRouteState() override;

    void init() override;

    const std::string& kind() const { return kind_; }
    const std::string& target() const { return target_; }

private:
    void leave();

    std::string kind_;
    std::string target_;
};

}  // namespace app::demo
