#pragma once

#include <memory>

#include "orvanta/levels/PauseMenu.h"

namespace orvanta::levels {

// The pause menu of the final level: it opens and closes without moving the side panels.
class FinalPauseMenu : public PauseMenu {
public:
    explicit FinalPauseMenu(const std::shared_ptr<Level>& level);

    void onContinue(com::kovra::ui::Button& button) override;
    void onMenu(com::kovra::ui::Button& button) override;
};

}  // namespace orvanta::levels
