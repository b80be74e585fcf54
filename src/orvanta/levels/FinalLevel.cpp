#include "orvanta/levels/FinalLevel.h"

#include "orvanta/levels/FinalPauseMenu.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"

namespace orvanta::levels {

FinalLevel::FinalLevel(const std::string& id) : Level(id) {}

FinalLevel::FinalLevel(const std::string& id, com::kovra::core::CoreLoop& loop) : Level(id, loop) {}

void FinalLevel::start() {
    startWith(std::make_shared<FinalPauseMenu>(std::static_pointer_cast<Level>(shared_from_this())));
}

void FinalLevel::levelCompleted() {
    if (isCompleted() || !isPlaying()) return;
    markCompleted();
    if (entitiesController_ != nullptr) entitiesController_->setPause(true);
    const auto& savedGame = menu::GameStatus::getInstance();
    savedGame->levelCompleted(status::LevelStatus::getInstance().firstScene);
    savedGame->completedGame();
    if (pauseMenu_ != nullptr) pauseMenu_->setVisible(false);
    levelExit(EXIT_ENTER);
}

}  // namespace orvanta::levels
