/*
 * Forwards the game's service calls to one back end, chosen when the controller is built: the one
 * the installed factory makes, or the do-nothing one when there is no factory or it returns null.
 * A factory set later does not change a controller that already exists. The back end's five
 * signals arrive at private handlers and go out again on the controller's own signals, so
 * listeners never need to know which back end runs. Merging extras strings is a separate,
 * stateless job.
 */
#include "com/kovra/gameCenter/GameCenterController.h"

#include <map>
#include <utility>
#include <vector>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/gameCenter/FakeGameCenter.h"
#include "com/kovra/gameCenter/IGameCenter.h"
#include "platform/core/Convert.h"
#include "platform/core/Singleton.h"

namespace com::kovra::gameCenter {

namespace {
// A static inside a function is built on first use, so the factory can be set during static
// initialisation, whatever order the source files are initialised in.
GameCenterController::BackEndFactory& platformBackEnd() {
    static GameCenterController::BackEndFactory factory;
    return factory;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons =
    platform::core::Singletons::atReset([] { platformBackEnd() = nullptr; });

// The test matters because calling an empty std::function throws.
std::unique_ptr<IGameCenter> createPlatformBackEnd() { return platformBackEnd() ? platformBackEnd()() : nullptr; }
}  // namespace

void GameCenterController::setPlatformBackEnd(BackEndFactory factory) { platformBackEnd() = std::move(factory); }

GameCenterController& GameCenterController::getInstance() {
    return *platform::core::Singleton<GameCenterController>::instance();
}

GameCenterController::GameCenterController(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) errors::throwError("this is a Singleton");
    gameCenter_ = createPlatformBackEnd();
    // Noted before the next line fills the pointer; after that the two cases look the same.
    hasPlatformBackEnd_ = gameCenter_ != nullptr;
    if (gameCenter_ == nullptr) gameCenter_ = std::make_unique<FakeGameCenter>();
    // connections_ is declared after gameCenter_ and so is destroyed before it, while the back end
    // and its signals still exist.
    connections_ += gameCenter_->hasSyncExtras().add(this, &GameCenterController::onSyncExtras);
    connections_ += gameCenter_->hasSyncLevel().add(this, &GameCenterController::onSyncLevel);
    connections_ += gameCenter_->hasSaved().add(this, &GameCenterController::onSaved);
    connections_ += gameCenter_->hasFailed().add(this, &GameCenterController::onFailed);
    connections_ += gameCenter_->hasLoaded().add(this, &GameCenterController::onLoaded);
}

// Defined here because the header only declares IGameCenter, and the unique_ptr needs the complete
// type to delete it.
GameCenterController::~GameCenterController() = default;

void GameCenterController::storeAchievement(const std::string& id) { gameCenter_->storeAchievement(id); }
void GameCenterController::openAchievements() { gameCenter_->openAchievements(); }
void GameCenterController::syncAndSubmitScore(int score) { gameCenter_->syncAndSubmitScore(score); }
void GameCenterController::saveGame() { gameCenter_->saveGame(); }
void GameCenterController::saveScore() { gameCenter_->saveScore(); }
int GameCenterController::levelScore() const { return gameCenter_->levelScore(); }
bool GameCenterController::isLeadeboardReady() { return gameCenter_->isLeadeboardReady(); }
std::string GameCenterController::storedExtras() const { return gameCenter_->storedExtras(); }
void GameCenterController::onRetrieveExtras() { gameCenter_->onRetrieveExtras(); }
void GameCenterController::onRetrieveLevel() { gameCenter_->onRetrieveLevel(); }
void GameCenterController::saveCurrentExtraStatus() { gameCenter_->saveCurrentExtraStatus(); }

// For example, "3,0/5,1/3,1" gives "3,1/5,1": id 3 keeps its first place and takes the viewed flag
// from its second piece.
std::string GameCenterController::mergeStringExtrasData(const std::string& value) {
    // Ids in the order they first appear, so that the same input always gives the same
    // text; readers look records up by id and do not depend on it.
    std::vector<std::string> order;
    std::map<std::string, bool> viewed;
    for (const std::string& piece : platform::core::Convert::split(value, "/")) {
        const std::vector<std::string> fields = platform::core::Convert::split(piece, ",");
        if (fields.empty()) continue;
        const std::string& id = fields.front();
        // "null" is how a missing cloud text reads once joined in.
        if (id.empty() || id == "null") continue;
        // Anything but "1" counts as not viewed, and so does a missing flag: "7" comes out as
        // "7,0".
        const bool isViewed = fields.size() > 1 && fields[1] == "1";
        // try_emplace leaves an existing entry as it is, so a repeated id goes to the else branch,
        // where the flag can turn true but never back to false.
        const auto [entry, added] = viewed.try_emplace(id, isViewed);
        if (added) {
            order.push_back(id);
        } else {
            entry->second = entry->second || isViewed;
        }
    }
    std::string merged;
    for (const std::string& id : order) {
        // Ids are never empty here, so `merged` is empty only before the first entry and no slash
        // leads the text.
        if (!merged.empty()) merged += "/";
        merged += id + (viewed[id] ? ",1" : ",0");
    }
    return merged;
}

void GameCenterController::onSyncExtras() { hasSyncExtras.dispatch(); }
void GameCenterController::onSyncLevel() { hasSyncLevel.dispatch(); }
void GameCenterController::onSaved() { hasSaved.dispatch(); }
void GameCenterController::onFailed() { hasFailed.dispatch(); }
void GameCenterController::onLoaded() { hasLoaded.dispatch(); }

}  // namespace com::kovra::gameCenter
