#pragma once

#include <functional>

#include "orvanta/levels/entities/persistent/hero/HeroState.h"

namespace orvanta::levels::entities::persistent::hero {

// A walk ordered by a script: shown with the walk picture, deaf to taps and colliders.
// It ends once, arrived or not, with the script's callback and the hero hidden.
class RepositionState : public HeroState {
public:
    explicit RepositionState(Hero& hero);

    void setCallBack(std::function<void()> callBack) { onComplete_ = std::move(callBack); }
    void start() override;
    void update() override;
    // The walk cannot go on: the callback runs (once) and the hero is hidden all the same.
    void abandon();

private:
    void complete();

    std::function<void()> onComplete_;
};

}  // namespace orvanta::levels::entities::persistent::hero
