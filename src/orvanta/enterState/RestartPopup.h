#pragma once

#include <memory>

#include "orvanta/enterState/ITitleDialog.h"
#include "platform/core/Connections.h"

namespace com::kovra::ui {
class Button;
}
namespace platform::display {
class MovieClip;
}
namespace orvanta::menu {
class GameStatus;
}

namespace orvanta::enterState {

// The title's confirmation before all saved progress is cleared. Accept clears the
// level progress, the extras, the first-play and completed-game markers (never the
// cloud copy); either answer asks the owner to hide the dialog.
class RestartPopup : public ITitleDialog {
public:
    RestartPopup();
    explicit RestartPopup(std::shared_ptr<menu::GameStatus> status);

    void dispose() override;

    bool visible() const { return isVisible_; }
    void setVisible(bool value) override;

private:
    void onClearData(com::kovra::ui::Button& button);
    void onCancel(com::kovra::ui::Button& button);

    std::shared_ptr<menu::GameStatus> status_;
    std::shared_ptr<platform::display::MovieClip> restartPopup_;
    std::shared_ptr<com::kovra::ui::Button> accept_;
    std::shared_ptr<com::kovra::ui::Button> cancel_;
    bool isVisible_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::enterState
