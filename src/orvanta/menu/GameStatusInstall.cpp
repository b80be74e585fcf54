#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/status/ISavedGame.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/ui/NewExtrasBadge.h"

namespace orvanta::menu {

// Apart from the status's own code, so that a program that only reads and writes the
// saved game (the storage fuzz target) links without the places it is installed into.
void GameStatus::install() {
    levels::status::ISavedGame::install([]() -> std::shared_ptr<levels::status::ISavedGame> { return getInstance(); });
    ui::NewExtrasBadge::install([] { return getInstance()->hasNewExtras; });
    levels::AppCommunicationHelper::decodeMenuFilesAhead = &MenuState::decodeFilesAhead;
}

}  // namespace orvanta::menu
