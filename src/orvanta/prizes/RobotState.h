#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/Connections.h"

namespace com::kovra::ui {
class Button;
}
namespace platform::display {
class DisplayObject;
class MovieClip;
}  // namespace platform::display
namespace orvanta::data::menu {
class MenuButtonData;
}

namespace orvanta::prizes {

class ExtraVideo;
class ExtrasSlider;

// The extras screen: the robot with one piece per completed menu entry that names one,
// the count of extras found, the grid of every extra and, on the robot's screen, the
// clip of the selected one. Its back button leads to the menu; when an extra became
// viewed here, leaving saves the extras to the cloud copy.
class RobotState : public com::kovra::core::GameState {
public:
    static constexpr const char* LIBRARY_ID = "enter";
    static constexpr const char* LIBRARY_FILE = levels::AppCommunicationHelper::PRIZE_STATE_LIBRARY_FILE;

    // The screen's library, which the screen and its parts take their pieces from.
    static data::PieceSource pieces();

    explicit RobotState(const std::string& property);
    RobotState(const std::string& property, com::kovra::core::CoreLoop& loop);
    ~RobotState() override;

    void init() override;
    void dispose() override;

    // Called by the clip player whenever a found extra's clip is shown.
    void onExtraChangeToViewed(const std::string& id);

    bool isBuilt() const { return robot_ != nullptr; }
    bool hasToSaveExtras() const { return hasToSaveExtras_; }
    const std::shared_ptr<platform::display::MovieClip>& robot() const { return robot_; }
    const std::shared_ptr<platform::display::MovieClip>& background() const { return background_; }
    const std::shared_ptr<platform::display::MovieClip>& floor() const { return floor_; }
    const std::shared_ptr<ExtraVideo>& video() const { return video_; }
    const std::shared_ptr<ExtrasSlider>& extrasSlider() const { return extrasSlider_; }
    const std::shared_ptr<com::kovra::ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<platform::display::MovieClip>& backView() const { return back_; }

    // The robot's x for a device of that width: centred, its right edge 20 units of its
    // own further, when it would not fit beside the back button; else at seven eighths.
    static double robotX(int deviceWidth, int unit, double backWidth, double robotWidth, double robotScale);

private:
    void onAssetsLoaded();
    // Tells the extras whose cells the screen's library has no picture for
    // (ExtraReferences).
    static void checkExtraPictures();
    void onExtraSelected(const std::string& id);
    void hideAllPieces();
    // Shows the piece of each completed entry, asking for every entry's piece, so that one
    // the robot lacks is told before the player completes its entry.
    void showPieces();
    // The robot's piece the menu's data gives an entry: one it lacks is told once as a look
    // the game plays without, naming the menu's data and the piece.
    std::shared_ptr<platform::display::DisplayObject> pieceOf(const data::menu::MenuButtonData& entry) const;
    void onBack(com::kovra::ui::Button& button);
    // Back to the menu, once.
    void leave();
    std::shared_ptr<platform::display::MovieClip> robotChild(const std::string& name) const;

    std::shared_ptr<platform::display::MovieClip> background_;
    std::shared_ptr<platform::display::MovieClip> robot_;
    std::shared_ptr<platform::display::MovieClip> back_;
    std::shared_ptr<ExtraVideo> video_;
    std::shared_ptr<platform::display::MovieClip> floor_;
    std::shared_ptr<ExtrasSlider> extrasSlider_;
    std::shared_ptr<com::kovra::ui::Button> backButton_;
    std::shared_ptr<platform::display::MovieClip> counter_;
    std::shared_ptr<platform::display::MovieClip> title_;
    bool hasToSaveExtras_ = false;
    bool disposed_ = false;
    bool hasLeft_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::prizes
