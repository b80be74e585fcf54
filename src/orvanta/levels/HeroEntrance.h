#pragma once

namespace orvanta::levels {

namespace entities {
class EntitiesController;
}

// Whether a scene's own entities are bringing the hero in: one of them shows a state that
// puts the hero at its exit point and moves on by itself once its animation has played
// (a completion action that needs no item). The hero stays hidden until then; a scene
// in which no entity is bringing it in while it is still hidden will never show it.
class HeroEntrance {
public:
    HeroEntrance() = delete;

    static bool isUnderway(const entities::EntitiesController& entities);
};

}  // namespace orvanta::levels
