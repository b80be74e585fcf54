#pragma once

#include <memory>

#include "com/kovra/core/GameComponent.h"
#include "platform/core/Signal.h"

namespace orvanta::enterState {

// A dialog of the title screen (restart, cloud): built hidden with the screen, shown and
// hidden through setVisible, and asking its owner to hide it through hasToHide.
class ITitleDialog : public com::kovra::core::GameComponent {
public:
    ~ITitleDialog() override = default;

    virtual void setVisible(bool value) = 0;

    // Dispatched when the player closes the dialog; the title hides it and shows its
    // own controls again.
    std::unique_ptr<platform::core::Signal<>> hasToHide = std::make_unique<platform::core::Signal<>>();
};

}  // namespace orvanta::enterState
