#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"

namespace app::demo {

// The one temporary route of the program until the front end exists: the title, the
// menu and the extras all lead here, and from here straight into the demo's place. On
// the way in the menu's music is released, as the menu does; the menu's button sounds
// stay, the level's pause menu and completion panel play them.
class DemoRouteState : public com::kovra::core::GameState {
public:
    static constexpr const char* DEMO_PLACE = "harbour";

    explicit DemoRouteState(const std::string& name);
    ~DemoRouteState() override;

    void init() override;
    void dispose() override;

private:
    void enterPlace();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app::demo
