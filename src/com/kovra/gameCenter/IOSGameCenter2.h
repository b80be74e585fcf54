#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/kovra/gameCenter/IGameCenter.h"
#include "com/kovra/gameCenter/IOSStorage.h"

namespace platform::core {
class Event;
}
namespace platform::services {
class GameServiceEvent;
class LocalCloudStore;
class LocalGameService;
}  // namespace platform::services

namespace com::kovra::gameCenter {

// The platform's back end: it signs the player in to the game service, unlocks
// achievements (with the edition suffix), sends the level index to the one leaderboard
// and opens the achievements screen; every cloud document matter goes to its IOSStorage,
// whose signals are its own.
class IOSGameCenter2 : public IGameCenter {
public:
    static constexpr const char* SERVICE = "ios:game:center";
    static constexpr const char* EDITION_SUFFIX = "Zell";

    // Without a game service, achievements and scores are skipped; without a store, every
    // cloud request fails.
    IOSGameCenter2(std::shared_ptr<platform::services::LocalGameService> service,
                   std::shared_ptr<platform::services::LocalCloudStore> store, IOSStorage::LocalProgress progress);
    ~IOSGameCenter2() override;

    platform::core::Signal<>& hasLoaded() override { return gameStorage_.hasLoaded; }
    platform::core::Signal<>& hasFailed() override { return gameStorage_.hasFailed; }
    platform::core::Signal<>& hasSaved() override { return gameStorage_.hasSaved; }
    platform::core::Signal<>& hasSyncLevel() override { return gameStorage_.hasSyncLevel; }
    platform::core::Signal<>& hasSyncExtras() override { return gameStorage_.hasSyncExtras; }

    bool isConnected() const { return isConnected_; }
    const std::optional<std::string>& leaderboardId() const { return leaderboardId_; }

    void storeAchievement(const std::string& id) override;
    void openAchievements() override;
    void syncAndSubmitScore(int score) override;
    void saveGame() override;
    void saveCurrentExtraStatus() override;
    void saveScore() override;
    bool isLeadeboardReady() override { return isLeaderboardLoaded_; }
    std::string storedExtras() const override { return gameStorage_.extrasData().value_or(""); }
    int levelScore() const override { return gameStorage_.levelsData(); }
    void onRetrieveExtras() override { gameStorage_.onRetrieveExtras(); }
    void onRetrieveLevel() override { gameStorage_.onRetrieveLevel(); }

private:
    using Event = platform::core::Event;

    void initGameService();
    void initialisedHandler(Event& event);
    void signInFailedHandler(Event& event);
    void signInSuccessHandler(Event& event);
    void onSignedIn();
    void gameServices_achievementsLoadedHandler(Event& event);
    void gameServices_achievementsErrorHandler(Event& event);
    void saveDataToLevels(int level);
    void saveScoreToLeaderboard(int level);
    void gameServices_submitScoreSuccessHandler(Event& event);
    void gameServices_submitScoreErrorHandler(Event& event);
    void gameServices_leaderboardsLoadedHandler(platform::services::GameServiceEvent& event);
    void gameServices_leaderboardsErrorHandler(Event& event);
    void gameServices_scoresLoadedHandler(Event& event);
    void gameServices_scoresErrorHandler(Event& event);
    void stopListeningToSignIn();
    void stopListeningToSubmissions();

    std::shared_ptr<platform::services::LocalGameService> service_;
    bool isConnected_ = false;
    std::optional<std::string> leaderboardId_;
    bool isLeaderboardLoaded_ = false;
    IOSStorage gameStorage_;
};

}  // namespace com::kovra::gameCenter
