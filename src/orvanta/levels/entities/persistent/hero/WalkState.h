#pragma once

#include "orvanta/levels/entities/persistent/hero/HeroState.h"

namespace orvanta::levels::entities::persistent::hero {

// Walking frame by frame to the target; a tap retargets the walk.
class WalkState : public HeroState {
public:
    explicit WalkState(Hero& hero);

    void refreshView() override;
    bool visible() const override { return true; }
    void update() override;
    void onMouseDown(const com::kovra::input::Touch& touch) override;

    // The frame label of the walk animation where a step is heard.
    static constexpr const char* FOOTSTEP_LABEL = "fx";
};

}  // namespace orvanta::levels::entities::persistent::hero
