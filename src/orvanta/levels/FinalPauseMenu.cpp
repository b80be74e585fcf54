/*
 * Opens and closes the final level's pause menu: both handlers act only while in play, play their
 * button's sound, then switch the menu and the level's pause together, so the two stay in step.
 */
#include "orvanta/levels/FinalPauseMenu.h"

#include "orvanta/sound/SoundTypesManager.h"

namespace orvanta::levels {

FinalPauseMenu::FinalPauseMenu(const std::shared_ptr<Level>& level) : PauseMenu(level) {}

void FinalPauseMenu::onMenu(com::kovra::ui::Button&) {
    if (!isInPlay()) return;
    const auto keep = holdDuringCall();
    sound::SoundTypesManager::getInstance()->playSound("btnSettings");
    showMenu();
    pauseLevel(true);
}

void FinalPauseMenu::onContinue(com::kovra::ui::Button&) {
    if (!isInPlay()) return;
    const auto keep = holdDuringCall();
    sound::SoundTypesManager::getInstance()->playSound("btnPlay");
    hideMenu();
    pauseLevel(false);
}

}  // namespace orvanta::levels
