#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/levels/status/ISavedGame.h"
#include "orvanta/menu/ExtraStatusData.h"
#include "orvanta/menu/LevelStatusData.h"
#include "orvanta/menu/SaveFiles.h"
#include "platform/core/Singleton.h"

namespace platform::io {
class AmfValue;
}

namespace com::kovra::gameCenter {
class GameCenterController;
}

namespace orvanta::menu {

class GameStatusDB;

// The player's progress for the whole run: the level index, the status of every menu
// entry, the collected extras and their viewed marks, the two flags, and the token
// achievements. Every change is written when it happens: the small files "/level",
// "/completed" and "/firstTime" of the storage folder and "status.db".
class GameStatus : public levels::status::ISavedGame {
    using SingletonEnforcer = platform::core::Singleton<GameStatus>::Token;

public:
    static constexpr int NOT_COMPLETED = 0;
    static constexpr int COMPLETED = 1;
    static constexpr int CURRENT = 2;
    // The progress files in the storage folder, and the shared object that holds the
    // progress of earlier releases.
    static constexpr std::string_view LEVEL_FILE = "/level";
    static constexpr std::string_view COMPLETED_FILE = "/completed";
    static constexpr std::string_view FIRST_TIME_FILE = "/firstTime";
    static constexpr std::string_view GAME_DATA = "GameData_Kovra.io";

    // Created on first use.
    static const std::shared_ptr<GameStatus>& getInstance();
    // Whether the first-time mark says the first play was made: the file is there and
    // does not hold "0" (the restart dialog's), or cannot be read. The start asks before
    // the progress is read (taps skip the intro and the splash for a returning player);
    // hasDoneFirstTime answers by the same mark once it is read, and also takes a player
    // past the first entry as returning. A read that fails is reported when the progress
    // is read.
    static bool isFirstTimeMarked();
    // The run's progress, read at the start once the menu's and the extras' data are
    // in: the instance, its first-time mark made again where the start set aside what
    // stood in its place (`setAsideAtStart`, SaveFiles::clearPlaces), and its extras read.
    static const std::shared_ptr<GameStatus>& startRun(const SaveFiles::SetAside& setAsideAtStart);
    // At the program's end: closes the progress database of the instance, or the one
    // opened ahead for it, by `deadline` (GameStatusDB::closeWithin), so that its
    // write-ahead log is taken back into the file.
    static void closeAtExit(std::chrono::steady_clock::time_point deadline);
    // Lets the parts of the game below the menu reach this instance (made on their first
    // use): the levels (ISavedGame) and the new-extras badge. Until the next reset.
    static void install();
    // Without the token: reported ("this is a singleton") and still a working object.
    explicit GameStatus(const SingletonEnforcer* singletonEnforcer);
    // A status over a given progress store and facade, in place of "status.db" and the
    // game's facade (tests); not reported.
    GameStatus(std::unique_ptr<GameStatusDB> db, com::kovra::gameCenter::GameCenterController& gameCenter);
    ~GameStatus() override;

    int currentShipIdx() const { return currentShipIdx_; }
    LevelStatusData getLevelStatus(const std::string& name) const;
    void levelCompleted(const std::string& name) override;
    void restartTimeCompleteLevel();
    void completedGame() override;
    void resetCompletedGame();
    void playedFirstLevel();
    void resetPlayedFirstLevel();
    // Where the start set aside what stood in the first-time mark's place, a player past
    // the first level has the mark made again: whatever stood there meant the first level
    // was played, and a returning player never writes the mark again, so taps could never
    // skip the intro.
    void restoreFirstTimeMark(const SaveFiles::SetAside& setAsideAtStart);
    void resetLevels();
    void resetExtras();
    void loadExtras();
    bool storeExtra(const std::string& id) override;
    void saveExtras() override;
    bool isExtraStored(const std::string& id) const override;
    bool isExtraViewed(const std::string& id) const;
    void setExtraViewed(const std::string& id);
    std::string extrasString() const;
    void onUpdateFromGameCenter();
    void restoreFromGameCenter();
    void setLevelsStatus();
    // The index of the first menu entry whose record is not completed; when there is
    // none, one past the last menu entry whose record is completed (0 without one).
    int lastToComplete(const platform::io::AmfValue& levels) const;

    bool hasNewExtras = false;
    int lastLevelSelected = 0;
    bool isChangingLevel = false;
    bool hasDoneFirstTime = false;
    bool hasCompletedGame = false;
    int extrasFound = 0;

private:
    void start(std::unique_ptr<GameStatusDB> db);
    // The index "/level" holds; nothing when the file is damaged (reported).
    std::optional<int> readLevelFile() const;
    // True when the shared object had level records: the index is then theirs.
    bool migrateFromSharedObject();
    // A stored index outside the menu is damaged: reported, and nothing.
    std::optional<int> storedLevelIndex(int index, const std::string& source) const;
    // The cloud's index, brought into the menu's range (reported when it was outside).
    int clampedLevelIndex(int index, const std::string& source) const;
    void writeLevelFile() const;
    // The found and unviewed counts and the new-extras flag, from the stored extras.
    void countStoredExtras();
    std::map<std::string, ExtraStatusData>& extrasMap();
    com::kovra::gameCenter::GameCenterController& gameCenter() const;

    bool hasLoadExtras_ = false;
    std::optional<std::map<std::string, ExtraStatusData>> extras_;
    int extrasToView_ = 0;
    int currentShipIdx_ = 0;
    std::map<std::string, LevelStatusData> levels_;
    std::unique_ptr<GameStatusDB> db_;
    int timeCompleteLevel_ = 0;
    // Null for the game's facade, asked for at each use.
    com::kovra::gameCenter::GameCenterController* gameCenter_ = nullptr;
};

}  // namespace orvanta::menu
