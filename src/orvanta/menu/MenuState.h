#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/Connections.h"

namespace platform::display {
class MovieClip;
}
namespace orvanta::levels {
class InformationPanel;
}

namespace com::kovra::bitmap {
class RasterisingOverFrames;
}

namespace orvanta::menu {

class LevelsSelection;
class MenuButton;
class MenuHeader;

// The level menu: the background, the header, the strip of entries and, on demand, the
// level popup. A comic entry opens its comic, the last entry its level at once, any other
// entry the popup whose Play opens the level; the header leads to the title and to the
// extras.
class MenuState : public com::kovra::core::GameState {
public:
    static constexpr const char* MENU_LIBRARY = "menu";
    // The first-level panel's library.
    static constexpr const char* INITIAL_POPUP_LIBRARY = "iniPopup";
    static constexpr const char* MENU_FILE = levels::AppCommunicationHelper::MENU_STATE_LIBRARY_FILE;
    static constexpr const char* INITIAL_POPUP_FILE = "/mainMenu/InitialPopup.swf";

    // The menu's library, which the menu's parts take their pieces from.
    static data::PieceSource pieces();

    // Starts decoding the menu's libraries and sounds on workers, so that entering the
    // menu (from the screen that calls this) takes them in without a long frame.
    static void decodeFilesAhead();

    explicit MenuState(const std::string& property);
    MenuState(const std::string& property, com::kovra::core::CoreLoop& loop);
    ~MenuState() override;

    void init() override;
    void clearStateAssets() override;
    void dispose() override;

    // A recognised tap on an entry.
    void onButtonClicked(MenuButton& button);
    // Ends the menu with this transition, once.
    void finish(const std::string& kind, const std::string& target);
    // The header's Back: back to the title. A menu whose library was lost leaves so too.
    void back();

    bool isBuilt() const { return levelsSlide_ != nullptr; }
    const std::shared_ptr<LevelsSelection>& levelsSlide() const { return levelsSlide_; }
    const std::shared_ptr<levels::InformationPanel>& informationPanel() const { return levelInformationPanel_; }
    const std::shared_ptr<platform::display::MovieClip>& background() const { return background_; }
    bool hasLoadedInitPanel() const { return hasLoadedInitPanel_; }

    std::shared_ptr<MenuHeader> header;
    // An entry or a header button was accepted: later entry taps do nothing.
    bool menuButtonPressed = false;

private:
    void loadMenu();
    void onAssetsLoaded();
    // Tells the entries whose pictures the menu's library lacks (MenuReferences).
    void checkEntryPictures() const;
    // The background, the header, the panel and the entries.
    void onAnimationsMade();
    // The libraries of the screens the menu leads to, made ready while it shows.
    static void decodeNextScreensAhead();
    void stateClicked(int idxButton, const std::string& name, bool isComic, bool isLast);
    void onEnterLevel(const std::string& level);

    std::shared_ptr<com::kovra::bitmap::RasterisingOverFrames> animationsRasterising_;
    std::shared_ptr<LevelsSelection> levelsSlide_;
    std::shared_ptr<levels::InformationPanel> levelInformationPanel_;
    std::shared_ptr<platform::display::MovieClip> background_;
    bool hasLoadedInitPanel_ = false;
    bool disposed_ = false;
    bool finished_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::menu
