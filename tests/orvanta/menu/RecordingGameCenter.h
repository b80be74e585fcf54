/*
 * Stands in for the game service in menu tests with plain memory. Requests append one line to a
 * shared list in call order, while the cloud reads return fields that a test sets beforehand and
 * leave no line.
 */
#pragma once

#include <string>
#include <vector>

#include "com/kovra/gameCenter/IGameCenter.h"

namespace orvanta::menu::testing {

// A game-service back end that writes down the calls that leave the game and answers
// the two cloud reads with set values.
class RecordingGameCenter : public com::kovra::gameCenter::IGameCenter {
public:
    // The argument follows the name after one space, so a test compares a whole line such as
    // "storeAchievement a1".
    void storeAchievement(const std::string& id) override { calls.push_back("storeAchievement " + id); }
    void openAchievements() override { calls.push_back("openAchievements"); }
    void syncAndSubmitScore(int score) override { calls.push_back("syncAndSubmitScore " + std::to_string(score)); }
    void saveGame() override { calls.push_back("saveGame"); }
    void saveScore() override { calls.push_back("saveScore"); }
    bool isLeadeboardReady() override { return false; }
    std::string storedExtras() const override { return cloudExtras; }
    int levelScore() const override { return cloudLevel; }
    // Only noted: no signal fires from here, so a test that needs the answer to arrive must emit
    // hasSyncExtras() itself.
    void onRetrieveExtras() override { calls.push_back("onRetrieveExtras"); }
    void onRetrieveLevel() override { calls.push_back("onRetrieveLevel"); }
    void saveCurrentExtraStatus() override { calls.push_back("saveCurrentExtraStatus"); }
    platform::core::Signal<>& hasFailed() override { return failed_; }
    platform::core::Signal<>& hasSaved() override { return saved_; }
    platform::core::Signal<>& hasSyncLevel() override { return syncLevel_; }
    platform::core::Signal<>& hasSyncExtras() override { return syncExtras_; }
    platform::core::Signal<>& hasLoaded() override { return loaded_; }

    std::vector<std::string> calls;
    std::string cloudExtras;
    int cloudLevel = 0;

private:
    // Handed out by reference to listeners; no method of this class emits them.
    platform::core::Signal<> failed_, saved_, syncLevel_, syncExtras_, loaded_;
};

}  // namespace orvanta::menu::testing
