#pragma once

#include <memory>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/utils/Tween.h"
#include "platform/core/Connections.h"

namespace com::kovra::ui {
class Button;
class ScaleButton;
}  // namespace com::kovra::ui
namespace platform::display {
class MovieClip;
}
namespace orvanta::ui {
class PiecesButton;
}

namespace orvanta::menu {

class MenuState;

// The bar across the top of the level menu: the destination's title, Back (to the title)
// and the extras button. It slides up out of view while a popup is open.
class MenuHeader : public com::kovra::core::GameComponent {
public:
    static constexpr int HIDE_FRAMES = 4;
    static constexpr int SHOW_FRAMES = 9;

    explicit MenuHeader(MenuState& menuState);

    void hide();
    void show();
    void dispose() override;

    const std::shared_ptr<platform::display::MovieClip>& view() const { return view_; }
    const std::shared_ptr<com::kovra::ui::ScaleButton>& backButton() const { return back_; }
    const std::shared_ptr<ui::PiecesButton>& piecesButton() const { return pieces_; }
    bool isMoving() const { return hasTween_; }

protected:
    void update() override;

private:
    void onPrizesStorage(com::kovra::ui::Button& button);
    void onBack(com::kovra::ui::Button& button);
    void onMoveCompleted();

    std::shared_ptr<platform::display::MovieClip> view_;
    MenuState* menuState_;
    com::kovra::utils::Tween tween_;
    bool hasTween_ = false;
    std::shared_ptr<com::kovra::ui::ScaleButton> back_;
    std::shared_ptr<ui::PiecesButton> pieces_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::menu
