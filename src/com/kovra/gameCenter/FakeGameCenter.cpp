#include "com/kovra/gameCenter/FakeGameCenter.h"

namespace com::kovra::gameCenter {

void FakeGameCenter::storeAchievement(const std::string& /*id*/) {}
void FakeGameCenter::openAchievements() {}
void FakeGameCenter::syncAndSubmitScore(int /*score*/) {}
void FakeGameCenter::saveGame() {}
void FakeGameCenter::saveScore() {}
bool FakeGameCenter::isLeadeboardReady() { return false; }
std::string FakeGameCenter::storedExtras() const { return {}; }
int FakeGameCenter::levelScore() const { return 0; }
void FakeGameCenter::onRetrieveExtras() {}
void FakeGameCenter::onRetrieveLevel() {}
void FakeGameCenter::saveCurrentExtraStatus() {}

}  // namespace com::kovra::gameCenter
