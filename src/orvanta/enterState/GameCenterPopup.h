/*
 * Declares the cloud dialog, whose work is split into small handlers because each cloud answer
 * arrives through a signal. The private methods form two chains, onReSync to syncLevel and onSave
 * to saveLevel, with a confirmed and a failed handler for each step. What must survive between the
 * steps is kept in members: the two failure flags, and isVisible_ to tell whether a result still
 * has a dialog to appear in.
 */
#pragma once

#include <memory>

#include "orvanta/enterState/ITitleDialog.h"
#include "platform/core/Connections.h"

namespace com::kovra::gameCenter {
class GameCenterController;
}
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

// The title's cloud dialog: Sync reads the cloud extras and then the cloud level into
// the saved progress, Save writes the local extras and then the local level to the
// cloud; each ends on a result panel (synced, saved or error). It waits for the facade's
// signals and never blocks.
class GameCenterPopup : public ITitleDialog {
public:
    GameCenterPopup();
    // The facade is kept by reference and must outlive the dialog; the status is shared and must
    // not be null, as the sync handlers use it unchecked.
    GameCenterPopup(com::kovra::gameCenter::GameCenterController& facade, std::shared_ptr<menu::GameStatus> status);

    void dispose() override;

    bool visible() const { return isVisible_; }
    void setVisible(bool value) override;

private:
    void onCloseWindow(com::kovra::ui::Button& button);
    void onReSync(com::kovra::ui::Button& button);
    void onExtrasSyncFailed();
    void onExtrasSyncConfirmed();
    void syncLevel();
    void onLevelSyncFailed();
    void onLevelSyncConfirmed();
    void onSave(com::kovra::ui::Button& button);
    void onSavedExtrasConfirmed();
    void onSaveExtrasFailed();
    void saveLevel();
    void onSaveLevelFailed();
    void onSaveLevelConfirmed();
    void showSyncPopup();
    void showSavePopup();
    void showFailPopup();
    // Ignored unless the dialog is built, visible and still showing its sync panel.
    void activateConfirmationPopup(const std::shared_ptr<platform::display::MovieClip>& text);
    void hideAll();
    void setConnectedText(bool value);
    void onGameCenterReady();
    void removeResultListeners();
    // Null when the panel has no such child.
    std::shared_ptr<com::kovra::ui::Button> makeButton(const std::shared_ptr<platform::display::MovieClip>& panel,
                                                       const char* child,
                                                       void (GameCenterPopup::*handler)(com::kovra::ui::Button&));

    com::kovra::gameCenter::GameCenterController& facade_;
    std::shared_ptr<menu::GameStatus> status_;
    std::shared_ptr<platform::display::MovieClip> syncPopup_;
    std::shared_ptr<platform::display::MovieClip> confirmationPopup_;
    std::shared_ptr<com::kovra::ui::Button> sync_;
    std::shared_ptr<com::kovra::ui::Button> saveBtn_;
    std::shared_ptr<com::kovra::ui::Button> close_;
    std::shared_ptr<com::kovra::ui::Button> okConfirm_;
    // Stays true while the result panel is up; hideAll clears it.
    bool isVisible_ = false;
    std::shared_ptr<platform::display::MovieClip> connectedTxt_;
    std::shared_ptr<platform::display::MovieClip> notConnectedTxt_;
    std::shared_ptr<platform::display::MovieClip> icloudErrorTxt_;
    std::shared_ptr<platform::display::MovieClip> syncTxt_;
    std::shared_ptr<platform::display::MovieClip> savedTxt_;
    // Set when the extras step fails and read when the level step succeeds; each new attempt
    // clears its flag.
    bool hasFailedSync_ = false;
    bool hasFailedSave_ = false;
    // True only between a construction that found both panels and dispose.
    bool built_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::enterState
