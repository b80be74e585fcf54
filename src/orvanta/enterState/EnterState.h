#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/enterState/TitleParts.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/Connections.h"

namespace platform::display {
class MovieClip;
}
namespace com::kovra::ui {
class Button;
class ScaleButton;
}  // namespace com::kovra::ui

namespace orvanta::enterState {

class DropEnterStateMenu;
class HeadPhones;
class ITitleCredits;
class ITitleDialog;

// The title screen: background, hero, Play, the settings and social menus, and the
// pieces of TitleParts (title graphic and credits, restart and cloud dialogs). Play leads
// to the menu, or on a first run into the introduction level once its library is in.
class EnterState : public com::kovra::core::GameState {
public:
    static constexpr const char* LIBRARY_ID = "enter";
    static constexpr const char* LIBRARY_FILE = levels::AppCommunicationHelper::ENTER_STATE_LIBRARY_FILE;
    // What a title without its library costs: told with the file and why.
    static inline const data::DamageNotice::Loss LIBRARY_LOSS{.whole = "the game", .role = "the title's library"};
    // The title's library, which the title and its dialogs take their pieces from.
    static data::PieceSource pieces();
    static constexpr const char* FIRST_LEVEL = "introductionFlashback";
    static constexpr const char* FIRST_LEVEL_LIBRARY_ID = "introductionFlashback_extras.swf";
    static constexpr const char* FIRST_LEVEL_LIBRARY_FILE = "/levels/introductionFlashback/extras.swf";

    explicit EnterState(const std::string& property, TitleParts parts = {});
    ~EnterState() override;

    // A factory for the shell that builds the title with these parts.
    static com::kovra::core::GameStateFactory factory(TitleParts parts);

    void init() override;
    void clearStateAssets() override;
    void dispose() override;

    // The title is built and takes touches.
    bool isBuilt() const { return playScaleBtn_ != nullptr; }
    // Play was pressed on a first run and the introduction's library is loading.
    bool isOpeningFirstLevel() const { return openingFirstLevel_; }

    const std::shared_ptr<HeadPhones>& headphones() const { return headphones_; }
    const std::shared_ptr<DropEnterStateMenu>& dropSettings() const { return dropSettings_; }
    const std::shared_ptr<DropEnterStateMenu>& dropSocial() const { return dropSocial_; }
    const std::shared_ptr<com::kovra::ui::ScaleButton>& playButton() const { return playScaleBtn_; }
    const std::shared_ptr<com::kovra::ui::ScaleButton>& backButton() const { return backBtn_; }
    const std::shared_ptr<platform::display::MovieClip>& hero() const { return hero_; }
    const std::shared_ptr<platform::display::MovieClip>& soundOnIcon() const { return soundOn_; }
    const std::shared_ptr<platform::display::MovieClip>& soundOffIcon() const { return soundOff_; }
    const std::shared_ptr<ITitleCredits>& credits() const { return credits_; }
    const std::shared_ptr<ITitleDialog>& restartPopup() const { return restartPopup_; }
    const std::shared_ptr<ITitleDialog>& cloudPopup() const { return gameCenterPopup_; }

    // The menus' handlers, by 1-based item.
    void onSettings(int buttonIdx);
    void onSocial(int buttonIdx);

private:
    // Where Play leads: the menu, or on a first run the introduction (its extras loaded
    // first, and the first play kept). A title whose library was lost leads on this way.
    void leadOn();
    void loadHeadphones();
    void loadNormal();
    void onHeadphonesCompleted();
    void onAssetsLoaded();
    void onLibraryLost();
    void onMenu(com::kovra::ui::Button& button);
    void onOpenFirstLevel();
    void onHideRestart();
    void onHideGameCenter();
    void changeToCredits();
    void onBack(com::kovra::ui::Button& button);
    void setIconSound();
    void showControls(bool value);
    std::shared_ptr<EnterState> self();

    TitleParts parts_;
    std::shared_ptr<platform::display::MovieClip> background_;
    std::shared_ptr<platform::display::MovieClip> playBtn_;
    std::shared_ptr<platform::display::MovieClip> hero_;
    std::shared_ptr<DropEnterStateMenu> dropSettings_;
    std::shared_ptr<DropEnterStateMenu> dropSocial_;
    std::shared_ptr<platform::display::MovieClip> soundOn_;
    std::shared_ptr<platform::display::MovieClip> soundOff_;
    std::shared_ptr<platform::display::MovieClip> back_;
    std::shared_ptr<com::kovra::ui::ScaleButton> playScaleBtn_;
    std::shared_ptr<com::kovra::ui::ScaleButton> backBtn_;
    std::shared_ptr<ITitleCredits> credits_;
    std::shared_ptr<ITitleDialog> restartPopup_;
    std::shared_ptr<ITitleDialog> gameCenterPopup_;
    std::shared_ptr<HeadPhones> headphones_;
    bool openingFirstLevel_ = false;
    // The title's library was lost: the title is never built.
    bool libraryLost_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::enterState
