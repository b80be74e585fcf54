#pragma once

#include <memory>

#include "orvanta/levels/VerticalSlidePanel.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace com::kovra::ui {
class Button;
class ScaleButton;
}  // namespace com::kovra::ui

namespace orvanta::menu {

// The panel shown on the way back to the menu after the first entry was completed: it
// slides up over the dark background, plays its explanation and only then offers its
// play button, which closes it once. Without its panel or play button it closes itself
// at its first update.
class FirstLevelPanel : public levels::VerticalSlidePanel {
public:
    FirstLevelPanel();

    void dispose() override;

    const std::shared_ptr<com::kovra::ui::ScaleButton>& playButton() const { return play_; }
    const std::shared_ptr<platform::display::MovieClip>& animation() const { return animation_; }
    bool isClosed() const { return closed_; }

    // Dispatched once, when the play button has closed the panel (or it closed itself).
    platform::core::Signal<> onAction;

protected:
    void update() override;
    void positionPanel() override;
    void onPanelMoved() override;

private:
    void onStartMovement(com::kovra::ui::Button& button);
    void hide();

    std::shared_ptr<com::kovra::ui::ScaleButton> play_;
    std::shared_ptr<platform::display::MovieClip> animation_;
    bool closed_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::menu
