#pragma once

#include "orvanta/levels/entities/persistent/hero/HeroState.h"

namespace orvanta::levels::entities::persistent::hero {

// The refusal: plays "HeroNo" once, then idles and looks at the collider again.
class NoState : public HeroState {
public:
    explicit NoState(Hero& hero);

    void refreshView() override;
    void update() override;
};

}  // namespace orvanta::levels::entities::persistent::hero
