#pragma once

#include "orvanta/levels/entities/persistent/hero/HeroState.h"

namespace orvanta::levels::entities::persistent::hero {

// Standing; a tap that the bubble does not take starts a walk.
class IdleState : public HeroState {
public:
    explicit IdleState(Hero& hero);

    void refreshView() override;
    bool visible() const override { return true; }
    void onMouseDown(const com::kovra::input::Touch& touch) override;
};

}  // namespace orvanta::levels::entities::persistent::hero
