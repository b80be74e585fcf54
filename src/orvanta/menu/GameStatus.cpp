#include "orvanta/menu/GameStatus.h"

#include "orvanta/menu/GameStatusDB.h"
#include "platform/io/AmfValue.h"

namespace orvanta::menu {

const std::shared_ptr<GameStatus>& GameStatus::getInstance() {
    static const SingletonEnforcer token{};
    static const std::shared_ptr<GameStatus> instance = [] {
        auto made = std::make_shared<GameStatus>(&token);
        IExtrasStatus::setInstance(made);
        return made;
    }();
    return instance;
}
GameStatus::GameStatus(const SingletonEnforcer* /*singletonEnforcer*/) : db_(std::make_unique<GameStatusDB>()) {}
GameStatus::~GameStatus() = default;
LevelStatusData GameStatus::getLevelStatus(const std::string& name) const { return {name, NOT_COMPLETED, 0}; }
void GameStatus::levelCompleted(const std::string& /*name*/, int /*time*/) {}
void GameStatus::restartTimeCompleteLevel() {}
void GameStatus::completedGame() {}
void GameStatus::resetCompletedGame() {}
void GameStatus::playedFirstLevel() {}
void GameStatus::resetPlayedFirstLevel() {}
void GameStatus::resetLevels() {}
void GameStatus::resetExtras() {}
void GameStatus::loadExtras() {}
bool GameStatus::storeExtra(const std::string& /*id*/) { return false; }
void GameStatus::saveExtras() {}
bool GameStatus::isExtraStored(const std::string& /*id*/) const { return false; }
bool GameStatus::isExtraViewed(const std::string& /*id*/) const { return false; }
void GameStatus::setExtraViewed(const std::string& /*id*/) {}
std::string GameStatus::extrasString() const { return {}; }
void GameStatus::onUpdateFromGameCenter() {}
void GameStatus::restoreFromGameCenter() {}
void GameStatus::setLevelsStatus() {}
int GameStatus::lastToComplete(const platform::io::AmfValue& /*levels*/) const { return 0; }

}  // namespace orvanta::menu
