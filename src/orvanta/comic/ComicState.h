#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"
#include "platform/core/Connections.h"

namespace com::kovra::ui {
class Button;
}
namespace platform::display {
class MovieClip;
}

namespace orvanta::comic {

// One comic page between levels: the comic's own library shows its page with the title
// of the device's language and a Play button; Play completes the comic's menu entry and
// goes back to the menu.
class ComicState : public com::kovra::core::GameState {
public:
    explicit ComicState(const std::string& property);
    ComicState(const std::string& property, com::kovra::core::CoreLoop& loop);
    ~ComicState() override;

    void init() override;
    void dispose() override;

    const std::shared_ptr<platform::display::MovieClip>& background() const { return background_; }
    const std::shared_ptr<com::kovra::ui::Button>& playButton() const { return play_; }

private:
    static constexpr const char* BACKGROUND = "Background";
    static constexpr const char* PLAY_BUTTON = "Play_Btn";

    std::string libraryFile() const;
    void onAssetsLoaded();
    void onExit(com::kovra::ui::Button& button);
    void leave();
    // Once: the comic's entry counts as read. False when it was left already.
    bool leaveAsRead();

    std::shared_ptr<platform::display::MovieClip> background_;
    std::shared_ptr<com::kovra::ui::Button> play_;
    bool disposed_ = false;
    bool hasLeft_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::comic
