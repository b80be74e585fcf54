#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Connections.h"
#include "platform/core/Signal.h"
#include "platform/core/Singleton.h"

namespace com::kovra::gameCenter {

class IGameCenter;

// The game's one entry to the game service and the cloud document store: it forwards
// every operation to its back end and relays the back end's five results.
class GameCenterController {
    using SingletonEnforcer = platform::core::Singleton<GameCenterController>::Token;

public:
    // Builds the platform back end, or null where there is none (then the facade uses
    // the do-nothing back end). The platform back end sets it when it exists; a facade
    // uses the factory set when it is built.
    using BackEndFactory = std::function<std::unique_ptr<IGameCenter>()>;
    static void setPlatformBackEnd(BackEndFactory factory);

    static GameCenterController& getInstance();
    // Without the token: reported ("this is a Singleton") and still a complete facade.
    explicit GameCenterController(const SingletonEnforcer* singletonEnforcer);
    ~GameCenterController();

    platform::core::Signal<> hasSyncExtras;
    platform::core::Signal<> hasSyncLevel;
    platform::core::Signal<> hasSaved;
    platform::core::Signal<> hasFailed;
    platform::core::Signal<> hasLoaded;

    void storeAchievement(const std::string& id);
    void openAchievements();
    void syncAndSubmitScore(int score);
    void saveGame();
    void saveScore();
    int levelScore() const;
    bool isLeadeboardReady();
    std::string storedExtras() const;
    void onRetrieveExtras();
    void onRetrieveLevel();
    void saveCurrentExtraStatus();

    // The merge of extras strings joined by "/": one "id,flag" per id, viewed when any
    // piece of that id is.
    static std::string mergeStringExtrasData(const std::string& value);

    IGameCenter& backEnd() const { return *gameCenter_; }
    // False when no platform back end was there and the do-nothing one stands in: no
    // cloud copy is ever read or written then.
    bool hasPlatformBackEnd() const { return hasPlatformBackEnd_; }

private:
    void onSyncExtras();
    void onSyncLevel();
    void onSaved();
    void onFailed();
    void onLoaded();

    std::unique_ptr<IGameCenter> gameCenter_;
    bool hasPlatformBackEnd_ = false;
    platform::core::Connections connections_;
};

}  // namespace com::kovra::gameCenter
