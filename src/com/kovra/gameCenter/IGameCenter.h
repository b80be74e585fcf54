/*
 * Gives the controller one set of calls and five signals, whichever service is behind them. The
 * two retrieve calls return nothing; completion is told by signal, possibly before the call
 * returns.
 */
#pragma once

#include <string>

#include "platform/core/Signal.h"

namespace com::kovra::gameCenter {

// A back end of the game service and the cloud document store.
class IGameCenter {
public:
    // Virtual because the controller deletes its back end through this type.
    virtual ~IGameCenter() = default;

    virtual void storeAchievement(const std::string& id) = 0;
    virtual void openAchievements() = 0;
    virtual void syncAndSubmitScore(int score) = 0;
    virtual void saveGame() = 0;
    virtual void saveScore() = 0;
    virtual bool isLeadeboardReady() = 0;
    virtual std::string storedExtras() const = 0;
    virtual int levelScore() const = 0;
    virtual void onRetrieveExtras() = 0;
    virtual void onRetrieveLevel() = 0;
    virtual void saveCurrentExtraStatus() = 0;
    // The controller connects to all five signals once, so each reference must stay valid as long
    // as the back end.
    virtual platform::core::Signal<>& hasFailed() = 0;
    virtual platform::core::Signal<>& hasSaved() = 0;
    virtual platform::core::Signal<>& hasSyncLevel() = 0;
    virtual platform::core::Signal<>& hasSyncExtras() = 0;
    virtual platform::core::Signal<>& hasLoaded() = 0;
};

}  // namespace com::kovra::gameCenter
