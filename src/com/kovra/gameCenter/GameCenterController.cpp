#include "com/kovra/gameCenter/GameCenterController.h"

#include "com/kovra/gameCenter/FakeGameCenter.h"

namespace com::kovra::gameCenter {

void GameCenterController::setPlatformBackEnd(BackEndFactory /*factory*/) {}
GameCenterController& GameCenterController::getInstance() {
    static const SingletonEnforcer token{};
    static GameCenterController* const singleton = new GameCenterController(&token);
    return *singleton;
}
GameCenterController::GameCenterController(const SingletonEnforcer* /*singletonEnforcer*/)
    : gameCenter_(std::make_unique<FakeGameCenter>()) {}
GameCenterController::~GameCenterController() = default;
void GameCenterController::storeAchievement(const std::string& /*id*/) {}
void GameCenterController::openAchievements() {}
void GameCenterController::syncAndSubmitScore(int /*score*/) {}
void GameCenterController::saveGame() {}
void GameCenterController::saveScore() {}
int GameCenterController::levelScore() const { return 0; }
bool GameCenterController::isLeadeboardReady() { return false; }
std::string GameCenterController::storedExtras() const { return {}; }
void GameCenterController::onRetrieveExtras() {}
void GameCenterController::onRetrieveLevel() {}
void GameCenterController::saveCurrentExtraStatus() {}
std::string GameCenterController::mergeStringExtrasData(const std::string& /*value*/) { return {}; }
void GameCenterController::onSyncExtras() {}
void GameCenterController::onSyncLevel() {}
void GameCenterController::onSaved() {}
void GameCenterController::onFailed() {}
void GameCenterController::onLoaded() {}

}  // namespace com::kovra::gameCenter
