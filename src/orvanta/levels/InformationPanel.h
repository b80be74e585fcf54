#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/levels/VerticalSlidePanel.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace com::kovra::ui {
class Button;
class ScaleButton;
}  // namespace com::kovra::ui
namespace platform::display {
class DisplayObjectContainer;
class MovieClip;
}  // namespace platform::display

namespace orvanta::levels {

// The level popup of the menu: the entry's number, the level's title and animation from
// its "popup.swf", one icon per extra of its "extras.swf" (found, or an empty slot), and
// Play and Close. The choice comes out of onAction: the level id, or CLOSE. Close lets
// both libraries go; Play keeps the extras library for the level it leads to.
class InformationPanel : public VerticalSlidePanel {
public:
    static constexpr const char* CLOSE = "Close";

    InformationPanel();

    void showLevel(const std::string& id, int idx);
    bool visible() const { return visible_; }
    void dispose() override;

    // The extra ids an extras library lists, in its own order: the third part of every
    // asset name "Icon_" + word + "_" + id.
    static std::vector<std::string> extraIds(const std::vector<std::string>& assetNames);
    // The y of the centre of slot i (from 0) of n in the popup's column of 392 units.
    static double slotCentreY(int i, int n);

    const std::shared_ptr<com::kovra::ui::ScaleButton>& playButton() const { return play_; }
    const std::shared_ptr<com::kovra::ui::ScaleButton>& closeButton() const { return close_; }
    const std::string& levelId() const { return levelId_; }

    platform::core::Signal<const std::string&> onAction;

protected:
    void update() override;
    void onPanelMoved() override;

private:
    void onAssetsLoaded(bool complete);
    void showExtras();
    void hide();
    void releaseExtras();
    void onStart(com::kovra::ui::Button& button);
    void onCancel(com::kovra::ui::Button& button);
    std::string popupLibrary() const { return levelId_ + "_popup.swf"; }
    std::string extrasLibrary() const { return levelId_ + "_extras.swf"; }
    platform::display::DisplayObjectContainer* holder(const char* name) const;
    // The clip of that name from the place's library `file`; one it lacks is told as a
    // look the place plays without (`part`).
    std::shared_ptr<platform::display::MovieClip> clipOf(const std::string& name, const std::string& file,
                                                         const std::string& role, const std::string& part) const;

    std::shared_ptr<com::kovra::ui::ScaleButton> play_;
    std::shared_ptr<com::kovra::ui::ScaleButton> close_;
    std::string levelId_;
    std::shared_ptr<platform::display::MovieClip> animation_;
    std::shared_ptr<platform::display::MovieClip> number_;
    int levelIdx_ = 0;
    bool visible_ = false;
    // Bumped by every opening and closing: a load that completes for an earlier opening
    // finds a different number and leaves the popup alone.
    std::shared_ptr<int> opening_ = std::make_shared<int>(0);
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
