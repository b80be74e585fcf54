/*
 * Builds the cloud dialog's two panels from the title's library and runs its two request chains,
 * sync and save. Each chain asks the facade for the extras first and the level second, and every
 * step adds its listeners, sends its request and drops the listeners again when an answer comes. A
 * failed extras step does not stop the chain: hasFailedSync_ or hasFailedSave_ carries it to the
 * end, where it turns a successful level step into the error text. All results pass through
 * activateConfirmationPopup, which swaps the sync panel for the result panel. Closing only
 * dispatches hasToHide, and the owner answers with setVisible(false).
 */
#include "orvanta/enterState/GameCenterPopup.h"

#include <string>

#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/display/MovieClip.h"

namespace orvanta::enterState {

using com::kovra::gameCenter::GameCenterController;
using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::view::ViewController;
using platform::display::DisplayObjectContainer;
using platform::display::MovieClip;

namespace {
// The result can be null when the piece is missing, so users of these clips check for it.
std::shared_ptr<MovieClip> asset(const std::string& name, const std::string& part) {
    return AssetsLibrary::getInstance().getAsset(name, EnterState::pieces().playsWithout(part));
}

// The language is appended to the name as a suffix: "SyncTxt_" with a language of "en" asks for
// "SyncTxt_en".
std::shared_ptr<MovieClip> languageText(const std::string& name) {
    return asset(name + levels::AppCommunicationHelper::language, "its cloud dialog's texts");
}

// Gives null for a missing clip, a missing child or a child that is no container, which showIn
// accepts. The pointer does not own the child, so use it at once and do not keep it.
DisplayObjectContainer* childContainer(const std::shared_ptr<MovieClip>& clip, const std::string& name) {
    if (clip == nullptr) return nullptr;
    const auto child = clip->getChildByName(name);
    return child ? child->asContainer() : nullptr;
}

// Puts the text into a part's "container" (or "textContainer"), alone.
void showIn(DisplayObjectContainer* holder, const std::shared_ptr<MovieClip>& text) {
    // Emptying the holder first lets one text replace another, as when the connected text gives
    // way to the not connected one. A null text leaves the holder empty.
    if (holder == nullptr) return;
    holder->removeChildren();
    if (text) holder->addChild(text);
}

// Goes two levels down, from the panel to the named part to its "textContainer", and gives null as
// soon as one level is missing.
DisplayObjectContainer* labelHolder(const std::shared_ptr<MovieClip>& panel, const std::string& part) {
    if (panel == nullptr) return nullptr;
    const auto child = panel->getChildByName(part);
    const auto* container = child ? child->asContainer() : nullptr;
    if (container == nullptr) return nullptr;
    const auto holder = container->getChildByName("textContainer");
    return holder ? holder->asContainer() : nullptr;
}
}  // namespace

GameCenterPopup::GameCenterPopup()
    : GameCenterPopup(GameCenterController::getInstance(), menu::GameStatus::getInstance()) {}

// Texts are fetched before the panels are checked, as the helpers cope with null panels. Without
// both panels the constructor stops early, built_ stays false and setVisible does nothing.
GameCenterPopup::GameCenterPopup(GameCenterController& facade, std::shared_ptr<menu::GameStatus> status)
    : facade_(facade), status_(std::move(status)) {
    syncPopup_ = asset("GameCenter_Popup", "its cloud dialog");
    confirmationPopup_ = asset("SyncInfo_Popup", "its cloud dialog");
    connectedTxt_ = languageText("ConnectedTxt_");
    notConnectedTxt_ = languageText("notConnectedTxt_");
    icloudErrorTxt_ = languageText("ICloudErrorTxt_");
    syncTxt_ = languageText("SyncTxt_");
    savedTxt_ = languageText("SavedTxt_");
    showIn(labelHolder(syncPopup_, "SyncBtn"), languageText("SyncBtnText_"));
    showIn(labelHolder(syncPopup_, "AchievementBtn"), languageText("SaveBtnTxt_"));
    showIn(labelHolder(syncPopup_, "SyncGrey"), languageText("SyncGrey_"));
    showIn(labelHolder(syncPopup_, "SaveGrey"), languageText("SaveGrey_"));
    if (syncPopup_ == nullptr || confirmationPopup_ == nullptr) return;

    const auto& view = *ViewController::getInstance();
    // Three quarters of the device width: 750 on a device 1000 wide. Copying the resulting x scale
    // to y keeps each panel's proportions.
    const double width = view.deviceWidth() * 0.25 * 3;
    for (const auto& panel : {syncPopup_, confirmationPopup_}) {
        panel->setWidth(width);
        panel->setScaleY(panel->scaleX());
    }
    for (const auto& panel : {syncPopup_, confirmationPopup_}) {
        // Both panels have just been given the same width, so the sync panel's width centres
        // either one: 500 - 375 = 125 on a device 1000 wide. Heights may differ, so y uses each
        // panel's own.
        panel->setX(view.deviceWidth() * 0.5 - syncPopup_->width() * 0.5);
        panel->setY(view.deviceHeight() * 0.5 - panel->height() * 0.5);
    }
    sync_ = makeButton(syncPopup_, "SyncBtn", &GameCenterPopup::onReSync);
    saveBtn_ = makeButton(syncPopup_, "AchievementBtn", &GameCenterPopup::onSave);
    close_ = makeButton(syncPopup_, "CloseBtn", &GameCenterPopup::onCloseWindow);
    okConfirm_ = makeButton(confirmationPopup_, "OkBtn", &GameCenterPopup::onCloseWindow);
    // Sync and Save stay hidden until the dialog is first shown, and OK until a result panel
    // replaces the sync panel.
    if (sync_) sync_->setVisible(false);
    if (saveBtn_) saveBtn_->setVisible(false);
    if (close_) close_->setActive(false);
    if (okConfirm_) okConfirm_->setVisible(false);
    built_ = true;
}

// A panel without the named child gives a null button, which is why the button members are tested
// before each use.
std::shared_ptr<Button> GameCenterPopup::makeButton(const std::shared_ptr<MovieClip>& panel, const char* child,
                                                    void (GameCenterPopup::*handler)(Button&)) {
    const auto target = panel->getChildByName(child);
    if (target == nullptr) return nullptr;
    auto button = Button::create<ScaleButton>(target, false, true, 0.2, true);
    connections_ += button->hasMouseUp->add(this, handler);
    addComponent(button);
    return button;
}

// Showing prepares the buttons and the connection text before the sync panel joins the menu layer.
// Hiding goes through hideAll, which also ends a chain still waiting for an answer.
void GameCenterPopup::setVisible(bool value) {
    if (!built_) return;
    if (!value) {
        hideAll();
        return;
    }
    isVisible_ = true;
    onGameCenterReady();
    if (close_) close_->setActive(true);
    ViewController::getInstance()->addView(syncPopup_, ViewController::MENU_LAYER, false);
}

void GameCenterPopup::onGameCenterReady() {
    if (saveBtn_) saveBtn_->setActive(true);
    if (sync_) sync_->setActive(true);
    // Without a platform back end there is no cloud copy: the dialog says so.
    setConnectedText(facade_.hasPlatformBackEnd());
    if (sync_) sync_->setVisible(true);
    if (saveBtn_) saveBtn_->setVisible(true);
    facade_.hasLoaded.removeAll();
}

void GameCenterPopup::setConnectedText(bool value) {
    showIn(childContainer(syncPopup_, "container"), value ? connectedTxt_ : notConnectedTxt_);
}

// Clearing isVisible_ makes activateConfirmationPopup ignore later results. Either panel may be
// up, depending on whether a result was shown, so each is looked for on the layer before it is
// removed.
void GameCenterPopup::hideAll() {
    isVisible_ = false;
    if (saveBtn_) saveBtn_->setActive(false);
    if (sync_) sync_->setActive(false);
    if (close_) close_->setActive(false);
    if (okConfirm_) okConfirm_->setVisible(false);
    // The level step's listeners go too: a result that arrives after closing has no
    // dialog to end on.
    removeResultListeners();
    auto& view = *ViewController::getInstance();
    if (syncPopup_ && view.containsView(syncPopup_.get(), ViewController::MENU_LAYER)) {
        view.removeView(syncPopup_.get(), ViewController::MENU_LAYER);
    }
    if (confirmationPopup_ && view.containsView(confirmationPopup_.get(), ViewController::MENU_LAYER)) {
        view.removeView(confirmationPopup_.get(), ViewController::MENU_LAYER);
    }
}

// Covers the four signals that the sync and save steps listen to; hasLoaded is cleared separately.
void GameCenterPopup::removeResultListeners() {
    facade_.hasSaved.removeAll();
    facade_.hasSyncExtras.removeAll();
    facade_.hasSyncLevel.removeAll();
    facade_.hasFailed.removeAll();
}

// Serves both the close button and the result panel's OK. After dispose hasToHide is null, hence
// the test.
void GameCenterPopup::onCloseWindow(Button& /*button*/) {
    if (hasToHide) hasToHide->dispatch();
}

void GameCenterPopup::onReSync(Button& /*button*/) {
    // Without a back end no request is sent and no listener added; the error panel appears at
    // once.
    if (!facade_.hasPlatformBackEnd()) {
        showFailPopup();
        return;
    }
    // Listeners go on before the request, so an answer dispatched from inside the call is not
    // missed.
    connections_ += facade_.hasSyncExtras.add(this, &GameCenterPopup::onExtrasSyncConfirmed);
    connections_ += facade_.hasFailed.add(this, &GameCenterPopup::onExtrasSyncFailed);
    hasFailedSync_ = false;
    facade_.onRetrieveExtras();
}

void GameCenterPopup::onExtrasSyncFailed() {
    // Both signals are emptied before syncLevel adds its own listeners. hasFailed serves both
    // steps, so a listener left here would take a level failure for an extras failure and start
    // the level step again.
    facade_.hasSyncExtras.removeAll();
    facade_.hasFailed.removeAll();
    hasFailedSync_ = true;
    syncLevel();
}

void GameCenterPopup::onExtrasSyncConfirmed() {
    facade_.hasSyncExtras.removeAll();
    facade_.hasFailed.removeAll();
    // The fetched extras are handed to the status before the level is requested; the failure path
    // skips this call.
    status_->onUpdateFromGameCenter();
    syncLevel();
}

void GameCenterPopup::syncLevel() {
    connections_ += facade_.hasSyncLevel.add(this, &GameCenterPopup::onLevelSyncConfirmed);
    connections_ += facade_.hasFailed.add(this, &GameCenterPopup::onLevelSyncFailed);
    facade_.onRetrieveLevel();
}

// The status is restored here just as after a successful level step; only the panel that follows
// differs.
void GameCenterPopup::onLevelSyncFailed() {
    facade_.hasSyncLevel.removeAll();
    facade_.hasFailed.removeAll();
    status_->restoreFromGameCenter();
    showFailPopup();
}

void GameCenterPopup::onLevelSyncConfirmed() {
    facade_.hasSyncLevel.removeAll();
    facade_.hasFailed.removeAll();
    status_->restoreFromGameCenter();
    // Extras failed and level fetched still ends on the error text; the synced text needs both
    // steps to succeed.
    if (hasFailedSync_) {
        showFailPopup();
    } else {
        showSyncPopup();
    }
}

void GameCenterPopup::onSave(Button& /*button*/) {
    if (!facade_.hasPlatformBackEnd()) {
        showFailPopup();
        return;
    }
    // Reset for each attempt, so a failure in an earlier save does not mark this one as failed.
    hasFailedSave_ = false;
    connections_ += facade_.hasSaved.add(this, &GameCenterPopup::onSavedExtrasConfirmed);
    connections_ += facade_.hasFailed.add(this, &GameCenterPopup::onSaveExtrasFailed);
    facade_.saveCurrentExtraStatus();
}

void GameCenterPopup::onSavedExtrasConfirmed() {
    // hasSaved reports both the extras and the level. Left connected, this handler would answer
    // the level's success too and call saveLevel again without end.
    facade_.hasSaved.removeAll();
    facade_.hasFailed.removeAll();
    saveLevel();
}

// Keeps the failure for the final panel but still tries the level, so one failed half does not
// hold back the other.
void GameCenterPopup::onSaveExtrasFailed() {
    facade_.hasSaved.removeAll();
    facade_.hasFailed.removeAll();
    hasFailedSave_ = true;
    saveLevel();
}

void GameCenterPopup::saveLevel() {
    connections_ += facade_.hasSaved.add(this, &GameCenterPopup::onSaveLevelConfirmed);
    connections_ += facade_.hasFailed.add(this, &GameCenterPopup::onSaveLevelFailed);
    facade_.saveScore();
}

void GameCenterPopup::onSaveLevelFailed() {
    facade_.hasSaved.removeAll();
    facade_.hasFailed.removeAll();
    showFailPopup();
}

void GameCenterPopup::onSaveLevelConfirmed() {
    facade_.hasSaved.removeAll();
    facade_.hasFailed.removeAll();
    // The saved text needs both halves: extras failed and level saved shows the error text.
    if (hasFailedSave_) {
        showFailPopup();
    } else {
        showSavePopup();
    }
}

void GameCenterPopup::showSyncPopup() { activateConfirmationPopup(syncTxt_); }
void GameCenterPopup::showSavePopup() { activateConfirmationPopup(savedTxt_); }
void GameCenterPopup::showFailPopup() { activateConfirmationPopup(icloudErrorTxt_); }

// The common end of both chains. It also needs the sync panel to be on the layer, so once a result
// panel has replaced it, a further result changes nothing.
void GameCenterPopup::activateConfirmationPopup(const std::shared_ptr<MovieClip>& text) {
    auto& view = *ViewController::getInstance();
    // A result whose dialog was closed meanwhile has no panel to replace.
    if (!built_ || !isVisible_ || !view.containsView(syncPopup_.get(), ViewController::MENU_LAYER)) return;
    view.removeView(syncPopup_.get(), ViewController::MENU_LAYER);
    view.addView(confirmationPopup_, ViewController::MENU_LAYER, false);
    if (okConfirm_) okConfirm_->setVisible(true);
    showIn(childContainer(confirmationPopup_, "container"), text);
}

// Drops the facade's listeners first, so no later answer reaches a dialog whose panels are gone.
// Clearing built_ turns later setVisible calls into no-ops, which matters because syncPopup_ is
// null by then.
void GameCenterPopup::dispose() {
    connectedTxt_.reset();
    notConnectedTxt_.reset();
    syncTxt_.reset();
    icloudErrorTxt_.reset();
    savedTxt_.reset();
    facade_.hasLoaded.removeAll();
    removeResultListeners();
    GameComponent::dispose();
    if (hasToHide) hasToHide->removeAll();
    hasToHide.reset();
    syncPopup_.reset();
    saveBtn_.reset();
    sync_.reset();
    built_ = false;
}

}  // namespace orvanta::enterState
