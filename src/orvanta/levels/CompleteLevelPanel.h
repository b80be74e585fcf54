#pragma once

#include <memory>

#include "platform/core/Connections.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace platform::display {
class Bitmap;
class MovieClip;
}  // namespace platform::display
namespace com::kovra::ui {
class Button;
}

namespace orvanta::levels {

// The modal panel of a completed level: the completion picture, the title in the
// device's language and two buttons, continue (to the level menu) and extras. The
// player's choice reaches the level through onAction: 0 continue, 1 extras. A choice
// is made once: after it, neither button answers again.
class CompleteLevelPanel : public platform::display::Sprite {
public:
    static constexpr int CONTINUE = 0;
    static constexpr int EXTRAS = 1;

    // Builds the panel off screen.
    CompleteLevelPanel();
    ~CompleteLevelPanel() override;

    // Dims the screen under the panel, puts it on the menu layer and plays its sound; only
    // the first call does. Hold the panel in a shared_ptr to show it.
    void show();
    // Handlers of the extras and the continue button: the button's sound, then the choice.
    void onRobotPrizes(com::kovra::ui::Button& button);
    void onContinue(com::kovra::ui::Button& button);
    // True puts the shared modal background behind the panel, dimmed; false takes it
    // away (when it is here) and gives it back its full alpha.
    void setModalMode(bool value);
    // Takes the panel off screen and releases its buttons and listeners; a second call
    // does nothing.
    void dispose();

    bool hasChosen() const { return hasChosen_; }
    // Whether the panel can take the player on: a panel without its Play button (told as
    // a panel the game plays without) leaves the level to lead on by itself.
    bool leadsOn() const { return play_ != nullptr; }

    platform::core::Signal<int> onAction;

private:
    void choose(int action, const char* sound);

    std::shared_ptr<platform::display::MovieClip> panel_;
    std::shared_ptr<com::kovra::ui::Button> play_;
    std::shared_ptr<com::kovra::ui::Button> robot_;
    std::shared_ptr<platform::display::Bitmap> completedShot_;
    bool isShown_ = false;
    bool hasChosen_ = false;
    bool disposed_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
