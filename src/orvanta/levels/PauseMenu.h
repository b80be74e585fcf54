#pragma once

#include <memory>

#include "platform/core/Connections.h"

namespace platform::display {
class DisplayObject;
}
namespace com::kovra::ui {
class Button;
}

namespace orvanta::levels {

class Level;

// The pause button of a scene and the menu it opens over the paused level: Continue,
// Back and the sound toggle stacked in the middle of the screen on a dimmed background,
// while the top and right panels slide in. Everything lies on the root view's menu
// layer, in device pixels.
//
// The level builds it when play starts and disposes it with itself. The menu keeps the
// level weakly: a level already gone is neither paused nor left. Back leaves the level
// for good: from then on no button of the menu answers.
class PauseMenu : public std::enable_shared_from_this<PauseMenu> {
public:
    // Builds the menu closed, its pause button hidden.
    explicit PauseMenu(const std::shared_ptr<Level>& level);
    virtual ~PauseMenu();
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // Continue: closes the menu and resumes the level.
    virtual void onContinue(com::kovra::ui::Button& button);
    // The pause button: opens the menu and pauses the level.
    virtual void onMenu(com::kovra::ui::Button& button);
    // Shows or hides the pause button (the level hides it once the place is completed);
    // hiding it closes an open menu too, leaving the level paused, and an open menu
    // keeps it hidden until it closes.
    void setVisible(bool value);
    // Takes everything off the screen and disposes the buttons; a second call does nothing.
    virtual void dispose();

    bool isOpen() const;

protected:
    void modalMode();
    void onSound(com::kovra::ui::Button& button);
    void showMenu();
    void hideMenu();
    void hideButtonMenu();
    void hideEnterMenuButton();
    void onBack(com::kovra::ui::Button& button);

    // Null once the level is gone or the menu disposed.
    std::shared_ptr<Level> level() const;
    void pauseLevel(bool value) const;
    // False once disposed or leaving: the buttons' handlers then do nothing.
    bool isInPlay() const;
    // A reference that keeps the menu alive through a handler, when it is held shared.
    std::shared_ptr<const PauseMenu> holdDuringCall() const;

private:
    std::shared_ptr<com::kovra::ui::Button> menuButton_;
    std::shared_ptr<com::kovra::ui::Button> back_;
    std::shared_ptr<com::kovra::ui::Button> continue_;
    std::shared_ptr<com::kovra::ui::Button> sound_;
    std::shared_ptr<platform::display::DisplayObject> soundIconOn_;
    std::shared_ptr<platform::display::DisplayObject> soundIconOff_;
    std::shared_ptr<platform::display::DisplayObject> currentSoundIcon() const;

    std::weak_ptr<Level> level_;
    bool hasModal_ = false;
    bool open_ = false;
    bool leaving_ = false;
    bool disposed_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
