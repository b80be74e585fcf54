#include "orvanta/menu/GameStatus.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/utils/FileUtils.h"
#include "com/kovra/utils/SharedObjectData.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/menu/ExtrasString.h"
#include "orvanta/menu/GameStatusDB.h"
#include "orvanta/menu/ProgressNotice.h"
#include "platform/core/Clock.h"
#include "platform/core/Singleton.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"

namespace orvanta::menu {

namespace {

using com::kovra::errors::throwError;
using com::kovra::utils::FileUtils;
using com::kovra::utils::SharedObjectData;
using data::MainData;
using data::menu::MenuButtonData;
using platform::io::AmfValue;
using platform::io::AppFolders;

constexpr std::string_view LEVELS_INFORMATION = "levelsInformation";
constexpr std::uintmax_t LEVEL_FILE_BYTES = 4;
constexpr int TOKENS_PER_ACHIEVEMENT = 10;
constexpr int LAST_TOKEN_ACHIEVEMENT = 60;

// The path FileUtils is given: the storage folder's native path and the name.
std::string storagePath(std::string_view name) { return AppFolders::storageFolder().string() + std::string(name); }

bool storageFileExists(std::string_view name) {
    const std::optional<std::filesystem::path> file = AppFolders::inStorageFolder(name);
    return file && platform::io::FileStore::exists(*file);
}

// Whether a read that fails is reported; a read ahead of the progress leaves that to it.
enum class ReadFailure { Reported, LeftToTheProgress };

// A flag file counts as set when it exists and its text is not "0"; one that exists
// but cannot be read counts as set as well. One that holds nothing was never written so
// by the game: a power loss soon after its write may leave the file renamed into place
// without its bytes (a file system that keeps no order between the two). It reads as not
// there, rather than as set, and the player hears of it: a completion or a first run
// saved is lost.
bool readFlagFile(std::string_view name, ReadFailure failure = ReadFailure::Reported) {
    if (!storageFileExists(name)) return false;
    const bool reported = failure == ReadFailure::Reported;
    const std::optional<std::string> text = reported
                                                ? FileUtils::loadData(storagePath(name))
                                                : platform::io::FileStore::readText(*AppFolders::inStorageFolder(name));
    if (text && text->empty()) {
        if (reported) ProgressNotice::damaged(storagePath(name), "is empty: read as not set");
        return false;
    }
    return !text || *text != "0";
}

const std::vector<std::shared_ptr<MenuButtonData>>& menuButtons() {
    static const std::vector<std::shared_ptr<MenuButtonData>> none;
    return MainData::menuData ? MainData::menuData->buttons : none;
}

int menuSize() { return static_cast<int>(menuButtons().size()); }

bool isInMenu(int index) { return index >= 0 && index <= menuSize(); }

std::string outsideMenu(int index, const std::string& source) {
    return "Level index " + std::to_string(index) + " from " + source + " outside 0.." + std::to_string(menuSize());
}

bool isKnownExtra(const std::string& id) { return MainData::extraData && MainData::extraData->hasExtra(id); }

bool isCompletedRecord(const AmfValue& record) {
    const AmfValue* status = record.get("status");
    return status && status->isNumber() && status->asNumber() == GameStatus::COMPLETED;
}

}  // namespace

const std::shared_ptr<GameStatus>& GameStatus::getInstance() {
    return platform::core::Singleton<GameStatus>::instance();
}

bool GameStatus::isFirstTimeMarked() { return readFlagFile(FIRST_TIME_FILE, ReadFailure::LeftToTheProgress); }

const std::shared_ptr<GameStatus>& GameStatus::startRun(const SaveFiles::SetAside& setAsideAtStart) {
    const std::shared_ptr<GameStatus>& status = getInstance();
    status->restoreFirstTimeMark(setAsideAtStart);
    status->loadExtras();
    return status;
}

void GameStatus::closeAtExit(std::chrono::steady_clock::time_point deadline) {
    if (std::unique_ptr<GameStatusDB> unread = GameStatusDB::takeOpenedAhead()) unread->closeWithin(deadline);
    if (const auto& instance = platform::core::Singleton<GameStatus>::current()) instance->db_->closeWithin(deadline);
}

GameStatus::GameStatus(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a singleton");
    SharedObjectData::readGameData(GAME_DATA);
    std::unique_ptr<GameStatusDB> db = GameStatusDB::takeOpenedAhead();
    start(db ? std::move(db) : std::make_unique<GameStatusDB>());
}

GameStatus::GameStatus(std::unique_ptr<GameStatusDB> db, com::kovra::gameCenter::GameCenterController& gameCenter)
    : gameCenter_(&gameCenter) {
    SharedObjectData::readGameData(GAME_DATA);
    start(std::move(db));
}

GameStatus::~GameStatus() = default;

void GameStatus::start(std::unique_ptr<GameStatusDB> db) {
    currentShipIdx_ = 0;
    db_ = std::move(db);
    const int stored = db_->level();
    bool migrated = false;
    const bool hasLevelFile = storageFileExists(LEVEL_FILE);
    std::optional<int> fromFile;
    if (hasLevelFile) {
        fromFile = readLevelFile();
        currentShipIdx_ = fromFile.value_or(0);
    } else {
        migrated = migrateFromSharedObject();
    }
    // -1 is the store's answer for "no level row".
    const std::optional<int> fromDatabase =
        stored != -1 ? storedLevelIndex(stored, GameStatusDB::FILE_NAME) : std::nullopt;
    if (fromDatabase && *fromDatabase > currentShipIdx_) currentShipIdx_ = *fromDatabase;
    // A kill between the two writes of a change, or a store set aside and made afresh,
    // leaves them apart; the store behind (or damaged) takes the index chosen, so that
    // damage to the other one later does not take the player back. Migrated progress
    // goes into both for the same reason, and "/level" makes the migration run once.
    const bool fileBehind = hasLevelFile ? fromFile != currentShipIdx_ : currentShipIdx_ != 0;
    if (migrated || fileBehind) writeLevelFile();
    if (fromDatabase != currentShipIdx_) db_->changeLevel(currentShipIdx_);
    setLevelsStatus();
    hasDoneFirstTime = currentShipIdx_ != 0 || readFlagFile(FIRST_TIME_FILE);
    hasCompletedGame = readFlagFile(COMPLETED_FILE);
    hasLoadExtras_ = false;
    lastLevelSelected = currentShipIdx_;
    isChangingLevel = false;
}

std::optional<int> GameStatus::readLevelFile() const {
    const std::string path = storagePath(LEVEL_FILE);
    // A file of another length was not written by this game: its first bytes mean
    // nothing, so it reads as an unreadable one.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*AppFolders::inStorageFolder(LEVEL_FILE), error);
    if (!error && size != LEVEL_FILE_BYTES) {
        throwError("Wrong length of level file " + path + ": " + std::to_string(size) + " bytes, " +
                   std::to_string(LEVEL_FILE_BYTES) + " expected");
        return std::nullopt;
    }
    return storedLevelIndex(FileUtils::loadInt(path), path);
}

bool GameStatus::migrateFromSharedObject() {
    const AmfValue levels = SharedObjectData::getGameDataValue(LEVELS_INFORMATION);
    if (levels.asDictionary() == nullptr) return false;
    currentShipIdx_ = lastToComplete(levels);
    return true;
}

std::optional<int> GameStatus::storedLevelIndex(int index, const std::string& source) const {
    if (isInMenu(index)) return index;
    // The game never writes such an index: the store is damaged, and taking the nearest
    // index would let it unlock every entry over what the other store says.
    throwError(outsideMenu(index, source) + ": damaged, not used");
    return std::nullopt;
}

int GameStatus::clampedLevelIndex(int index, const std::string& source) const {
    if (isInMenu(index)) return index;
    const int clamped = index < 0 ? 0 : menuSize();
    throwError(outsideMenu(index, source) + ", taken as " + std::to_string(clamped));
    return clamped;
}

void GameStatus::writeLevelFile() const { FileUtils::saveIntegerToFile(storagePath(LEVEL_FILE), currentShipIdx_); }

std::map<std::string, ExtraStatusData>& GameStatus::extrasMap() {
    // A status the start has not read (one a test makes on its own) reads the stored
    // extras at its first use, so that the counts and the token achievements start from
    // what is saved.
    if (!extras_) loadExtras();
    return *extras_;
}

com::kovra::gameCenter::GameCenterController& GameStatus::gameCenter() const {
    return gameCenter_ ? *gameCenter_ : com::kovra::gameCenter::GameCenterController::getInstance();
}

LevelStatusData GameStatus::getLevelStatus(const std::string& name) const {
    const auto found = levels_.find(name);
    return {name, found == levels_.end() ? NOT_COMPLETED : found->second.status, 0};
}

void GameStatus::levelCompleted(const std::string& name) {
    const auto found = levels_.find(name);
    // A name no menu entry bears changes nothing.
    if (found == levels_.end() || found->second.status == COMPLETED) return;
    found->second.status = COMPLETED;
    ++currentShipIdx_;
    ++lastLevelSelected;
    if (currentShipIdx_ < menuSize()) {
        const auto next = levels_.find(menuButtons()[static_cast<std::size_t>(currentShipIdx_)]->name);
        if (next != levels_.end()) next->second.status = CURRENT;
        isChangingLevel = true;
    }
    writeLevelFile();
    db_->changeLevel(currentShipIdx_);
    gameCenter().syncAndSubmitScore(currentShipIdx_);
}

void GameStatus::restartTimeCompleteLevel() { timeCompleteLevel_ = platform::core::Clock::getTimer(); }

void GameStatus::completedGame() {
    FileUtils::saveStringDataToFile(storagePath(COMPLETED_FILE), "1");
    hasCompletedGame = true;
}

void GameStatus::resetCompletedGame() {
    FileUtils::saveStringDataToFile(storagePath(COMPLETED_FILE), "0");
    hasCompletedGame = false;
}

void GameStatus::playedFirstLevel() {
    FileUtils::saveStringDataToFile(storagePath(FIRST_TIME_FILE), "1");
    hasDoneFirstTime = true;
}

void GameStatus::restoreFirstTimeMark(const SaveFiles::SetAside& setAsideAtStart) {
    // Only its existence counts when taps may skip the intro.
    const std::optional<std::filesystem::path> mark = AppFolders::inStorageFolder(FIRST_TIME_FILE);
    if (mark && setAsideAtStart.contains(*mark) && hasDoneFirstTime) playedFirstLevel();
}

void GameStatus::resetPlayedFirstLevel() {
    FileUtils::saveStringDataToFile(storagePath(FIRST_TIME_FILE), "0");
    hasDoneFirstTime = false;
}

void GameStatus::resetLevels() {
    db_->changeLevel(0);
    currentShipIdx_ = 0;
    writeLevelFile();
    lastLevelSelected = 0;
    setLevelsStatus();
}

void GameStatus::resetExtras() {
    db_->clearExtras();
    extras_.emplace();
    extrasFound = 0;
    extrasToView_ = 0;
    hasNewExtras = false;
    hasLoadExtras_ = true;
}

void GameStatus::loadExtras() {
    if (hasLoadExtras_) return;
    db_->loadExtras();
    extras_.emplace();
    for (const auto& [name, record] : db_->extras()) {
        if (!isKnownExtra(record.id) || extras_->contains(record.id)) continue;
        extras_->emplace(record.id, ExtraStatusData{record.id, record.isStored, record.isViewed});
    }
    countStoredExtras();
    hasLoadExtras_ = true;
}

void GameStatus::countStoredExtras() {
    extrasFound = 0;
    extrasToView_ = 0;
    for (const auto& [id, record] : *extras_) {
        if (!record.isStored || !isKnownExtra(id)) continue;
        ++extrasFound;
        if (!record.isViewed) ++extrasToView_;
    }
    hasNewExtras = extrasToView_ > 0;
}

bool GameStatus::storeExtra(const std::string& id) {
    std::map<std::string, ExtraStatusData>& extras = extrasMap();
    const auto found = extras.find(id);
    if (found != extras.end() && found->second.isStored) return false;
    extras.insert_or_assign(id, ExtraStatusData{id, true, false});
    db_->modifyExtra(id, 0, 1);
    db_->updateExtrasTable();
    ++extrasFound;
    ++extrasToView_;
    hasNewExtras = true;
    if (extrasFound % TOKENS_PER_ACHIEVEMENT == 0 && extrasFound <= LAST_TOKEN_ACHIEVEMENT) {
        for (int tokens = TOKENS_PER_ACHIEVEMENT; tokens <= extrasFound; tokens += TOKENS_PER_ACHIEVEMENT) {
            gameCenter().storeAchievement("Collect" + std::to_string(tokens) + "MirelTokens");
        }
    }
    return true;
}

void GameStatus::saveExtras() { gameCenter().saveGame(); }

bool GameStatus::isExtraStored(const std::string& id) const {
    if (!extras_) return false;
    const auto found = extras_->find(id);
    return found != extras_->end() && found->second.isStored;
}

bool GameStatus::isExtraViewed(const std::string& id) const {
    if (!extras_) return false;
    const auto found = extras_->find(id);
    return found != extras_->end() && found->second.isViewed;
}

void GameStatus::setExtraViewed(const std::string& id) {
    std::map<std::string, ExtraStatusData>& extras = extrasMap();
    const auto found = extras.find(id);
    if (found == extras.end() || found->second.isViewed) return;
    found->second.isViewed = true;
    db_->modifyExtra(id, 1, 1);
    // An extra stored in this run is not a held row yet: its viewed mark is a new row
    // that must not wait for the next stored extra to reach the file.
    db_->updateExtrasTable();
    --extrasToView_;
    if (extrasToView_ <= 0) hasNewExtras = false;
}

std::string GameStatus::extrasString() const { return extras_ ? ExtrasString::write(*extras_, isKnownExtra) : ""; }

void GameStatus::onUpdateFromGameCenter() {
    std::map<std::string, ExtraStatusData>& extras = extrasMap();
    const std::map<std::string, ExtraStatusData> fromCloud =
        ExtrasString::read(gameCenter().storedExtras(), isKnownExtra);
    for (const auto& [id, record] : fromCloud) extras.insert_or_assign(id, record);
    // Extras stored here and missing from the cloud stay, and are written back too.
    std::vector<ExtraStatusData> stored;
    for (const auto& [id, record] : extras) {
        if (record.isStored && isKnownExtra(id)) stored.push_back(record);
    }
    // All at once: a Sync cut short (a kill, a full disk) must not leave the extras
    // cleared and only some written back.
    db_->replaceExtras(stored);
    // The counter, the badges and the token achievements follow what is stored now,
    // the extras kept from here included, not only what the cloud listed.
    countStoredExtras();
}

void GameStatus::restoreFromGameCenter() {
    const int fromCloud = clampedLevelIndex(gameCenter().levelScore(), "the cloud level");
    // A cloud copy past the last menu entry was left by a player who completed the final
    // level there, so the game is completed here too.
    const bool completedInCloud = menuSize() > 0 && fromCloud == menuSize();
    if (completedInCloud && !hasCompletedGame) completedGame();
    if (fromCloud <= currentShipIdx_) return;
    currentShipIdx_ = fromCloud;
    lastLevelSelected = fromCloud;
    writeLevelFile();
    db_->changeLevel(fromCloud);
    setLevelsStatus();
    if (fromCloud >= 1) hasDoneFirstTime = true;
}

void GameStatus::setLevelsStatus() {
    levels_.clear();
    const auto& buttons = menuButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int idx = static_cast<int>(i);
        const int status = idx < currentShipIdx_ ? COMPLETED : idx == currentShipIdx_ ? CURRENT : NOT_COMPLETED;
        levels_.insert_or_assign(buttons[i]->name, LevelStatusData{buttons[i]->name, status, idx});
    }
}

int GameStatus::lastToComplete(const platform::io::AmfValue& levels) const {
    const auto& buttons = menuButtons();
    int pastLastCompleted = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const AmfValue* record = levels.get(buttons[i]->name);
        if (record == nullptr || record->isNothing()) continue;
        if (!isCompletedRecord(*record)) return static_cast<int>(i);
        pastLastCompleted = static_cast<int>(i) + 1;
    }
    // Every record completed: the player has played up to the last of them, not from
    // the start.
    return pastLastCompleted;
}

}  // namespace orvanta::menu
