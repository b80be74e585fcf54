#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/services/GameServiceDescription.h"
#include "platform/services/GameServiceSettings.h"

namespace platform::services {

class GameServiceEvent;

// The game service of this platform, kept on the disk: unlocked achievements and
// submitted scores are lines of the files "achievements.txt" and "scores.txt" in the
// folder "gameService" of the storage folder. A file of them that cannot be read (too
// large, not a regular file) is reported and set aside, never written over. Every
// request that has a result answers later, on the main thread, as an event from the
// event queue: the service itself dispatches "initialised" and the sign-in results,
// achievementsPart() the achievement results and leaderboardsPart() the leaderboard
// results.
class LocalGameService : public core::EventDispatcher, public std::enable_shared_from_this<LocalGameService> {
public:
    static constexpr const char* PLATFORM_SERVICE = "ios:game:center";
    static constexpr const char* FOLDER = "/gameService/";
    // The records, in FOLDER.
    static constexpr const char* ACHIEVEMENTS_FILE = "achievements.txt";
    static constexpr const char* SCORES_FILE = "scores.txt";

    static std::shared_ptr<LocalGameService> create(GameServiceSettings settings = {});

    GameServiceSettings& settings() { return settings_; }

    bool isSupported() const;
    bool isServiceSupported(const std::string& service) const;
    void initialise(const GameServiceDescription& description);
    bool isSignedIn() const;
    void signIn(bool silent);

    core::EventDispatcher& achievementsPart() { return achievements_; }
    bool achievementsSupported() const;
    void loadAchievements(bool forceReload);
    void unlockAchievement(const std::string& id);
    void showAchievements();

    core::EventDispatcher& leaderboardsPart() { return leaderboards_; }
    void loadLeaderboards(bool forceReload);
    void loadTopScores(const std::string& leaderboardId, int maxScores, const std::string& timeSpan,
                       const std::string& collection, bool forceReload);
    void submitScore(const std::string& leaderboardId, int score, const std::string& tag);

    // What the service holds, read back from its files.
    std::vector<std::string> unlockedAchievements() const;
    std::vector<std::pair<std::string, int>> submittedScores() const;
    int achievementsScreensShown() const { return achievementsScreensShown_; }
    const GameServiceDescription& description() const { return description_; }

private:
    explicit LocalGameService(GameServiceSettings settings) : settings_(std::move(settings)) {}

    void answer(core::EventDispatcher& part, std::shared_ptr<GameServiceEvent> event);
    // The text of a file, empty when there is none; nothing when it is there, cannot be
    // read and could not be set aside either (reported), so that it is not written over.
    static std::optional<std::string> fileText(const char* fileName);
    // The lines of a file that hold something.
    static std::vector<std::string> lines(const char* fileName);
    static std::optional<std::string> setAside(const std::filesystem::path& path, const char* fileName,
                                               const std::string& reason);
    // Writes the file anew with the lines its text had and one more.
    static void appendLine(const char* fileName, std::string_view kept, const std::string& line);

    GameServiceSettings settings_;
    GameServiceDescription description_;
    bool signedIn_ = false;
    int achievementsScreensShown_ = 0;
    core::EventDispatcher achievements_;
    core::EventDispatcher leaderboards_;
};

}  // namespace platform::services
