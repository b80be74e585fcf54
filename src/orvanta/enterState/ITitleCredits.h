#pragma once

#include "com/kovra/core/GameComponent.h"

namespace orvanta::enterState {

// The title graphic with the credits behind it: shows the title from its construction
// on, and the scrolling credits while visibleCredits is true.
class ITitleCredits : public com::kovra::core::GameComponent {
public:
    ~ITitleCredits() override = default;

    virtual void visibleCredits(bool value) = 0;
};

}  // namespace orvanta::enterState
