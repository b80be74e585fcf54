/*
 * Fills the whole back-end interface without a service, so that the controller can forward calls
 * without checking for one. Operations do nothing, and queries answer false, zero or an empty
 * string. The object owns the signals it hands out by reference, so those references end with it.
 */
#pragma once

#include "com/kovra/gameCenter/IGameCenter.h"

namespace com::kovra::gameCenter {

// The back end that does nothing: no achievements, no cloud. The two reads answer at
// once, inside the call, with nothing read.
class FakeGameCenter : public IGameCenter {
public:
    void storeAchievement(const std::string& id) override;
    void openAchievements() override;
    void syncAndSubmitScore(int score) override;
    void saveGame() override;
    void saveScore() override;
    bool isLeadeboardReady() override;
    std::string storedExtras() const override;
    int levelScore() const override;
    // Listeners must be connected before this call, since the dispatch happens inside it.
    void onRetrieveExtras() override;
    void onRetrieveLevel() override;
    void saveCurrentExtraStatus() override;
    platform::core::Signal<>& hasFailed() override { return hasFailed_; }
    platform::core::Signal<>& hasSaved() override { return hasSaved_; }
    platform::core::Signal<>& hasSyncLevel() override { return hasSyncLevel_; }
    platform::core::Signal<>& hasSyncExtras() override { return hasSyncExtras_; }
    platform::core::Signal<>& hasLoaded() override { return hasLoaded_; }

private:
    platform::core::Signal<> hasLoaded_;
    platform::core::Signal<> hasSyncExtras_;
    platform::core::Signal<> hasSyncLevel_;
    platform::core::Signal<> hasSaved_;
    platform::core::Signal<> hasFailed_;
};

}  // namespace com::kovra::gameCenter
