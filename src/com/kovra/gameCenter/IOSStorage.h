#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventQueue.h"
#include "platform/core/Signal.h"

namespace platform::services {
class CloudStoreEvent;
class LocalCloudStore;
}  // namespace platform::services

namespace com::kovra::gameCenter {

// The cloud copy of the player's progress: the level document ("levelData.txt", the
// level index as decimal text) and the extras document ("extrasData.txt", an extras
// string). It sets the store up, creates the documents the store lacks, reads, writes,
// deletes and re-creates them on request, takes the first version of a document in
// conflict, and says how each request ended through its five signals.
class IOSStorage {
public:
    static constexpr const char* LEVELS = "levelData.txt";
    static constexpr const char* EXTRAS = "extrasData.txt";
    // What the extras document holds when there are no extras.
    static constexpr const char* NO_EXTRAS = "nothing,1";
    static constexpr std::int64_t RE_READ_DELAY_MILLISECONDS = 30000;

    // Where the local progress comes from: the game's saved status, or a test's values.
    struct LocalProgress {
        std::function<int()> levelIndex;
        std::function<std::string()> extrasString;
    };

    // Without a store (a device without one) it stays not set up for the whole run.
    IOSStorage(std::shared_ptr<platform::services::LocalCloudStore> store, LocalProgress progress);
    ~IOSStorage();
    IOSStorage(const IOSStorage&) = delete;
    IOSStorage& operator=(const IOSStorage&) = delete;

    platform::core::Signal<> hasSyncExtras;
    platform::core::Signal<> hasSyncLevel;
    platform::core::Signal<> hasSaved;
    platform::core::Signal<> hasFailed;
    platform::core::Signal<> hasLoaded;

    // None only before a document was adopted that had none; a malformed document is
    // never adopted.
    const std::optional<std::string>& extrasData() const { return currentStoredExtras_; }
    int levelsData() const { return currentStoredLevel_; }

    void onRetrieveExtras();
    void onRetrieveLevel();
    void updateLevels(int level);
    void deleteAndReCreateLevels();
    void saveExtrasMix();
    void saveCurrentExtraStatus();

private:
    using Event = platform::services::CloudStoreEvent;

    static std::string orPlaceholder(const std::string& extras);

    void ds_conflictHandler(Event& event);
    void ds_initialisedHandler(Event& event);
    void readDocuments();
    void reRead();
    void reloadGames();
    void loadDocument(const std::string& fileName);
    void document_loadCompleteHandler(Event& event);
    void document_loadErrorHandler(Event& event);
    void document_deleteCompleteHandler(Event& event);
    void document_deleteErrorHandler(Event& event);
    void saveToFile(const std::string& file, const std::string& content);
    void document_saveErrorHandler(Event& event);
    void document_saveCompleteHandler(Event& event);
    void createLevels();
    void stopListeningToLoads();
    void stopListeningToDeletes();

    std::shared_ptr<platform::services::LocalCloudStore> store_;
    LocalProgress progress_;
    int currentStoredLevel_ = 0;
    std::optional<std::string> currentStoredExtras_ = std::string();
    int savedGamesTries_ = 0;
    std::optional<platform::core::EventQueue::TaskId> timer_;
    bool hasLoaded_ = false;
};

}  // namespace com::kovra::gameCenter
