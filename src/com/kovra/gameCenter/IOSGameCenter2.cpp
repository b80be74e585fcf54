/*
 * Joins two independent parts: a game service for achievements and scores, and a storage object
 * for level and extras data. The service comes up through a chain of events: initialise, sign in
 * if needed, then onSignedIn() sets isConnected_ and requests achievements and leaderboards. The
 * loaded leaderboards supply the id used for submitting scores. Until isConnected_ is set,
 * achievement calls and score submissions are skipped, while storage calls go through regardless.
 * The handlers for initialising, signing in and submitting take their listeners off again once an
 * answer comes.
 */
#include "com/kovra/gameCenter/IOSGameCenter2.h"

#include <utility>

#include "platform/services/GameServiceEvent.h"
#include "platform/services/LocalGameService.h"

namespace com::kovra::gameCenter {

using platform::services::GameServiceEvent;

IOSGameCenter2::IOSGameCenter2(std::shared_ptr<platform::services::LocalGameService> service,
                               std::shared_ptr<platform::services::LocalCloudStore> store,
                               IOSStorage::LocalProgress progress)
    : service_(std::move(service)), gameStorage_(std::move(store), std::move(progress)) {
    // The game plays on without the service: achievements and scores are then skipped.
    try {
        // Whatever the service throws while starting ends here, so the constructor completes and
        // the storage part stays usable.
        if (service_ != nullptr && service_->isSupported()) initGameService();
    } catch (...) {
    }
}

IOSGameCenter2::~IOSGameCenter2() {
    // The service serves this back end alone: nothing of it may call back into a freed one.
    if (service_ == nullptr) return;
    // The achievements and leaderboards parts take listeners of their own, in onSignedIn() and
    // saveScoreToLeaderboard(), so each is cleared as well as the service.
    service_->removeAllEventListeners();
    service_->achievementsPart().removeAllEventListeners();
    service_->leaderboardsPart().removeAllEventListeners();
}

void IOSGameCenter2::initGameService() {
    if (!service_->isServiceSupported(SERVICE)) return;
    // Added before initialise(), so that an event sent from inside that call is heard too.
    service_->addEventListener(GameServiceEvent::INITIALISED, this, &IOSGameCenter2::initialisedHandler);
    service_->initialise({SERVICE, "", false, false});
}

void IOSGameCenter2::initialisedHandler(Event& /*event*/) {
    // Removed first, so that a repeated event cannot start a second sign-in.
    service_->removeEventListener(GameServiceEvent::INITIALISED, this, &IOSGameCenter2::initialisedHandler);
    if (service_->isSignedIn()) {
        onSignedIn();
        return;
    }
    // Whichever of the two outcomes arrives removes both listeners. They are added before signIn()
    // because the answer may come within the call.
    service_->addEventListener(GameServiceEvent::SIGN_IN_SUCCESS, this, &IOSGameCenter2::signInSuccessHandler);
    service_->addEventListener(GameServiceEvent::SIGN_IN_FAILED, this, &IOSGameCenter2::signInFailedHandler);
    service_->signIn(false);
}

// isConnected_ stays unset and nothing here tries again; the storage part carries on without the
// service.
void IOSGameCenter2::signInFailedHandler(Event& /*event*/) { stopListeningToSignIn(); }

void IOSGameCenter2::signInSuccessHandler(Event& /*event*/) {
    stopListeningToSignIn();
    onSignedIn();
}

// Reached either straight from initialisedHandler(), when the player is already signed in, or from
// the sign-in's success.
void IOSGameCenter2::onSignedIn() {
    auto& achievements = service_->achievementsPart();
    auto& leaderboards = service_->leaderboardsPart();
    achievements.addEventListener(GameServiceEvent::ACHIEVEMENTS_LOADED, this,
                                  &IOSGameCenter2::gameServices_achievementsLoadedHandler);
    achievements.addEventListener(GameServiceEvent::ACHIEVEMENTS_ERROR, this,
                                  &IOSGameCenter2::gameServices_achievementsErrorHandler);
    leaderboards.addEventListener(GameServiceEvent::LEADERBOARDS_LOADED, this,
                                  &IOSGameCenter2::gameServices_leaderboardsLoadedHandler);
    leaderboards.addEventListener(GameServiceEvent::LEADERBOARDS_ERROR, this,
                                  &IOSGameCenter2::gameServices_leaderboardsErrorHandler);
    leaderboards.addEventListener(GameServiceEvent::TOP_SCORES_LOADED, this,
                                  &IOSGameCenter2::gameServices_scoresLoadedHandler);
    leaderboards.addEventListener(GameServiceEvent::TOP_SCORES_ERROR, this,
                                  &IOSGameCenter2::gameServices_scoresErrorHandler);
    // Set after the listeners are in place and before the two loads, so that a handler run from
    // inside a load finds the back end connected.
    isConnected_ = true;
    service_->loadAchievements(true);
    service_->loadLeaderboards(true);
}

// The service is given the game's id with EDITION_SUFFIX appended, so callers pass the bare id.
void IOSGameCenter2::storeAchievement(const std::string& id) {
    // A report before the sign-in is not kept for later.
    if (isConnected_ && service_->achievementsSupported()) service_->unlockAchievement(id + EDITION_SUFFIX);
}

void IOSGameCenter2::gameServices_achievementsLoadedHandler(Event& /*event*/) {}
void IOSGameCenter2::gameServices_achievementsErrorHandler(Event& /*event*/) {}

void IOSGameCenter2::openAchievements() {
    if (isConnected_) service_->showAchievements();
}

void IOSGameCenter2::syncAndSubmitScore(int score) {
    // Only a higher score goes on: with 7 stored, 7 and 5 return here, while 8 is stored and
    // submitted. Storing comes first and does not depend on the connection.
    if (gameStorage_.levelsData() >= score) return;
    gameStorage_.updateLevels(score);
    saveScoreToLeaderboard(score);
}

// Unlike syncAndSubmitScore(), this makes no comparison of its own and submits nothing to the
// leaderboard.
void IOSGameCenter2::saveDataToLevels(int level) { gameStorage_.updateLevels(level); }

// Despite the names, saveGame() works on the extras and saveScore() on the levels; neither reaches
// the leaderboard.
void IOSGameCenter2::saveGame() { gameStorage_.saveExtrasMix(); }
void IOSGameCenter2::saveCurrentExtraStatus() { gameStorage_.saveCurrentExtraStatus(); }
void IOSGameCenter2::saveScore() { gameStorage_.deleteAndReCreateLevels(); }

void IOSGameCenter2::saveScoreToLeaderboard(int level) {
    if (!isConnected_) return;
    auto& leaderboards = service_->leaderboardsPart();
    // Added for each submission and taken off by either result, so no submission listeners remain
    // between submissions.
    leaderboards.addEventListener(GameServiceEvent::SUBMIT_SCORE_SUCCESS, this,
                                  &IOSGameCenter2::gameServices_submitScoreSuccessHandler);
    leaderboards.addEventListener(GameServiceEvent::SUBMIT_SCORE_ERROR, this,
                                  &IOSGameCenter2::gameServices_submitScoreErrorHandler);
    service_->submitScore(leaderboardId_.value_or(""), level, "");
}

void IOSGameCenter2::gameServices_submitScoreSuccessHandler(Event& /*event*/) { stopListeningToSubmissions(); }
void IOSGameCenter2::gameServices_submitScoreErrorHandler(Event& /*event*/) { stopListeningToSubmissions(); }

void IOSGameCenter2::gameServices_leaderboardsLoadedHandler(GameServiceEvent& event) {
    // Guards front(), which must not be called on an empty list; leaderboardId_ then keeps what it
    // had. Otherwise the first id listed becomes the target of later submissions.
    if (event.leaderboardIds().empty()) return;
    leaderboardId_ = event.leaderboardIds().front();
    service_->loadTopScores(*leaderboardId_, 10, "alltime", "public", false);
}

void IOSGameCenter2::gameServices_leaderboardsErrorHandler(Event& /*event*/) {}
void IOSGameCenter2::gameServices_scoresLoadedHandler(Event& /*event*/) {}
void IOSGameCenter2::gameServices_scoresErrorHandler(Event& /*event*/) {}

// Removing the pair keeps a later success event from running onSignedIn() again, which would
// repeat its listeners and its loads.
void IOSGameCenter2::stopListeningToSignIn() {
    service_->removeEventListener(GameServiceEvent::SIGN_IN_SUCCESS, this, &IOSGameCenter2::signInSuccessHandler);
    service_->removeEventListener(GameServiceEvent::SIGN_IN_FAILED, this, &IOSGameCenter2::signInFailedHandler);
}

// Must name the same events and handlers as saveScoreToLeaderboard(), on the leaderboards part
// rather than the service, or the listeners would stay.
void IOSGameCenter2::stopListeningToSubmissions() {
    auto& leaderboards = service_->leaderboardsPart();
    leaderboards.removeEventListener(GameServiceEvent::SUBMIT_SCORE_SUCCESS, this,
                                     &IOSGameCenter2::gameServices_submitScoreSuccessHandler);
    leaderboards.removeEventListener(GameServiceEvent::SUBMIT_SCORE_ERROR, this,
                                     &IOSGameCenter2::gameServices_submitScoreErrorHandler);
}

}  // namespace com::kovra::gameCenter
