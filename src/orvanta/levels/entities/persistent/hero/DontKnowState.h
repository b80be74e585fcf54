#pragma once

#include "orvanta/levels/entities/persistent/hero/HeroState.h"

namespace orvanta::levels::entities::persistent::hero {

// Not knowing what to do: plays "HeroDontKnow" once, then idles and looks at the collider
// again.
class DontKnowState : public HeroState {
public:
    explicit DontKnowState(Hero& hero);

    void refreshView() override;
    void update() override;
};

}  // namespace orvanta::levels::entities::persistent::hero
