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
// Nothing to read: the read is over before the call returns.
void FakeGameCenter::onRetrieveExtras() { hasSyncExtras_.dispatch(); }
void FakeGameCenter::onRetrieveLevel() { hasSyncLevel_.dispatch(); }
void FakeGameCenter::saveCurrentExtraStatus() {}

}  // namespace com::kovra::gameCenter
