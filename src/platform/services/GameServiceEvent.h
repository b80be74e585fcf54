/*
 * Carries one answer of the game service to its listeners: the type string goes to the base event,
 * which listeners are matched by, and the leaderboard ids stay here. Both are given at
 * construction, and the ids can only be read afterwards.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace platform::services {

// A result of the game service. "leaderboards:loaded" carries the ids of the listed
// leaderboards; the other types carry nothing.
class GameServiceEvent : public core::Event {
public:
    static constexpr const char* INITIALISED = "initialised";
    static constexpr const char* SIGN_IN_SUCCESS = "signin:success";
    static constexpr const char* SIGN_IN_FAILED = "signin:failed";
    static constexpr const char* ACHIEVEMENTS_LOADED = "achievements:loaded";
    static constexpr const char* ACHIEVEMENTS_ERROR = "achievements:error";
    static constexpr const char* LEADERBOARDS_LOADED = "leaderboards:loaded";
    static constexpr const char* LEADERBOARDS_ERROR = "leaderboards:error";
    static constexpr const char* TOP_SCORES_LOADED = "leaderboard:topscores:loaded";
    static constexpr const char* TOP_SCORES_ERROR = "leaderboard:topscores:error";
    static constexpr const char* SUBMIT_SCORE_SUCCESS = "leaderboard:submitscore:success";
    static constexpr const char* SUBMIT_SCORE_ERROR = "leaderboard:submitscore:error";

    // The ids default to none, so a type that carries nothing is built from its name alone.
    explicit GameServiceEvent(std::string type, std::vector<std::string> leaderboardIds = {})
        : Event(std::move(type)), leaderboardIds_(std::move(leaderboardIds)) {}

    // Refers into the event: copy the ids to keep them longer than the event.
    const std::vector<std::string>& leaderboardIds() const { return leaderboardIds_; }

private:
    std::vector<std::string> leaderboardIds_;
};

}  // namespace platform::services
