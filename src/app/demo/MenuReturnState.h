#pragma once

#include <string>

#include "com/kovra/core/GameState.h"

namespace app::demo {

// Stands in for the extras screen until it exists: on its first frame it goes back to
// the level menu.
class MenuReturnState : public com::kovra::core::GameState {
public:
    explicit MenuReturnState(const std::string& name);

protected:
    void update() override;

private:
    bool hasLeft_ = false;
};

}  // namespace app::demo
