/*
 * Asks for the level menu through hasFinished on the first update; hasLeft_ is set beforehand, so
 * later updates don't ask again.
 */
#include "app/demo/MenuReturnState.h"

#include "orvanta/levels/AppCommunicationHelper.h"

namespace app::demo {

using orvanta::levels::AppCommunicationHelper;

MenuReturnState::MenuReturnState(const std::string& name) : GameState(name) {}

void MenuReturnState::update() {
    if (hasLeft_) return;
    hasLeft_ = true;
    if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::MENU_STATE);
}

}  // namespace app::demo
