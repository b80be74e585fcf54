#include "orvanta/levels/FinalLevel.h"

#include "orvanta/data/MainData.h"
#include "orvanta/levels/FinalPauseMenu.h"
#include "orvanta/levels/SceneLibrariesAhead.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/status/ISavedGame.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels {

FinalLevel::FinalLevel(const std::string& id) : Level(id) {}

FinalLevel::FinalLevel(const std::string& id, com::kovra::core::CoreLoop& loop) : Level(id, loop) {}

void FinalLevel::start() {
    startWith(std::make_shared<FinalPauseMenu>(std::static_pointer_cast<Level>(shared_from_this())));
}

void FinalLevel::decodeNextScreensAhead() {
    // It leads to the title, not the menu: the shell has its library decoded already.
    if (data::MainData::levelData != nullptr) SceneLibrariesAhead::decodeScenesAfter(*data::MainData::levelData);
}

void FinalLevel::levelCompleted() {
    if (isCompleted() || !isPlaying()) return;
    markCompleted();
    // The final level leaves without a completion panel, and the extras found in it would
    // go with it: they are handed to the saved game as any completed place's are.
    const auto savedGame = status::ISavedGame::getInstance();
    const auto& place = status::LevelStatus::getInstance();
    if (savedGame != nullptr) place.inventory->saveExtras(*savedGame);
    if (entitiesController_ != nullptr) entitiesController_->setPause(true);
    if (savedGame != nullptr) {
        savedGame->levelCompleted(place.firstScene);
        savedGame->completedGame();
    }
    if (pauseMenu_ != nullptr) pauseMenu_->setVisible(false);
    levelExit(EXIT_ENTER);
}

}  // namespace orvanta::levels
