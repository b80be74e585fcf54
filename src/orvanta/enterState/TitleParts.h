#pragma once

#include <functional>
#include <memory>

namespace orvanta::enterState {

class ITitleCredits;
class ITitleDialog;

// The pieces of the title screen that are built elsewhere: the title graphic with its
// credits, the restart dialog and the cloud dialog. A piece without a factory is left
// out, and the settings item that would show it does nothing.
struct TitleParts {
    // Built with the Play button's vertical scale.
    std::function<std::shared_ptr<ITitleCredits>(double scale)> credits;
    std::function<std::shared_ptr<ITitleDialog>()> restartPopup;
    std::function<std::shared_ptr<ITitleDialog>()> cloudPopup;
};

}  // namespace orvanta::enterState
