#pragma once

#include "orvanta/levels/entities/persistent/hero/HeroState.h"

namespace orvanta::levels::entities::persistent::hero {

// Hidden in an entity: no picture, taps and frames do nothing.
class InsideState : public HeroState {
public:
    explicit InsideState(Hero& hero);

    void start() override;
    void update() override {}
};

}  // namespace orvanta::levels::entities::persistent::hero
