/*
 * Tests the client that keeps the level and the extras in two cloud documents, levelData.txt and
 * extrasData.txt, over a local store that uses plain files. Once the client is set up, requests
 * are answered when the main EventQueue is delivered, and the outcome is read from the signals
 * collected in heard, the file contents and the adopted values. Tests turn on store faults through
 * its settings and move the clock by hand to reach timed work. ready() gets past the set-up, while
 * start() leaves it to be observed.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/gameCenter/IOSStorage.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/services/LocalCloudStore.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::IOSStorage;
using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::EventQueue;
using platform::io::AppFolders;
using platform::io::FileStore;
using platform::services::CloudStoreSettings;
using platform::services::LocalCloudStore;
using Heard = std::vector<std::string>;

class IOSStorageTest : public ::testing::Test {
protected:
    IOSStorageTest() : folder_(test_support::scratchFolder("IOSStorage")) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        AppFolders::setStorageFolder(folder_);
        EventQueue::main().clear();
        Clock::set(0);
    }
    ~IOSStorageTest() override {
        // The client is dropped before the queue is cleared and the storage folder is unset, so it
        // never outlives what it works with.
        client.reset();
        EventQueue::main().clear();
        AppFolders::setStorageFolder({});
    }

    // The client over a store with these settings, its five signals written down.
    IOSStorage& start(CloudStoreSettings settings = {}) {
        store = LocalCloudStore::create(settings);
        // The two functions read the fixture's fields when they are called, so a test can change
        // localLevel or localExtras after the client is built.
        client = std::make_unique<IOSStorage>(
            store, IOSStorage::LocalProgress{[this] { return localLevel; }, [this] { return localExtras; }});
        client->hasSyncExtras.add([this] { heard.push_back("syncExtras"); });
        client->hasSyncLevel.add([this] { heard.push_back("syncLevel"); });
        client->hasSaved.add([this] { heard.push_back("saved"); });
        client->hasFailed.add([this] { heard.push_back("failed"); });
        client->hasLoaded.add([this] { heard.push_back("loaded"); });
        return *client;
    }
    // Set up and its documents created; nothing heard yet.
    IOSStorage& ready(CloudStoreSettings settings = {}) {
        start(settings);
        // The first delivery answers the set-up, the second the writes that create missing
        // documents. Clearing heard afterwards leaves only what the test itself causes.
        deliver();
        deliver();
        heard.clear();
        return *client;
    }
    static void deliver() { EventQueue::main().deliverDue(); }

    void writeCloud(const std::string& name, const std::string& text) const {
        // A test may place documents before the store is set up, when the folder does not exist
        // yet.
        std::filesystem::create_directories(folder_ / "cloud");
        // A failed assertion leaves only this helper; the calling test goes on with its failure
        // recorded.
        ASSERT_TRUE(FileStore::writeText(folder_ / "cloud" / name, text));
    }
    std::optional<std::string> cloud(const std::string& name) const {
        const auto path = folder_ / "cloud" / name;
        // Makes a missing document come back as nullopt, distinct from one that exists but is
        // empty.
        if (!std::filesystem::exists(path)) return std::nullopt;
        return FileStore::readText(path);
    }

    int localLevel = 4;
    std::string localExtras;
    std::shared_ptr<LocalCloudStore> store;
    std::unique_ptr<IOSStorage> client;
    Heard heard;

private:
    std::filesystem::path folder_;
};

TEST_F(IOSStorageTest, FirstStartCreatesBothDocumentsFromTheLocalProgress) {
    start();
    EXPECT_TRUE(heard.empty());
    deliver();
    EXPECT_EQ(heard, Heard{"loaded"});
    // Set-up found neither document, and the two creations are answered one round later, one
    // "saved" for each.
    deliver();
    EXPECT_EQ(heard, (Heard{"loaded", "saved", "saved"}));
    EXPECT_EQ(cloud("levelData.txt"), "4");
    // Empty local extras are written as the placeholder, since an empty document would be refused
    // when read.
    EXPECT_EQ(cloud("extrasData.txt"), "nothing,1");
}

TEST_F(IOSStorageTest, AListedNameThatContainsADocumentNameCountsAsThatDocument) {
    // The name only contains "levelData.txt", yet it is taken for the level document, so none is
    // created beside it.
    writeCloud("old-levelData.txt.bak", "9");
    writeCloud("extrasData.txt", "a,1");
    ready();
    EXPECT_EQ(cloud("levelData.txt"), std::nullopt);
    EXPECT_EQ(cloud("extrasData.txt"), "a,1");
}

TEST_F(IOSStorageTest, EveryRequestBeforeSetUpFailsInsideTheCallAndWritesNothing) {
    CloudStoreSettings unsupported;
    unsupported.unsupported = true;
    IOSStorage& storage = start(unsupported);
    const std::vector<void (IOSStorage::*)()> requests = {
        &IOSStorage::onRetrieveExtras, &IOSStorage::onRetrieveLevel, &IOSStorage::deleteAndReCreateLevels,
        &IOSStorage::saveExtrasMix, &IOSStorage::saveCurrentExtraStatus};
    // Five requests here and updateLevels() below make six failures, all heard before anything is
    // delivered. The later delivery adds none, so no request is answered twice.
    for (const auto request : requests) (storage.*request)();
    storage.updateLevels(5);
    EXPECT_EQ(heard, Heard(6, "failed"));
    deliver();
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(AppFolders::storageFolder() / "cloud"));
}

TEST_F(IOSStorageTest, TheLevelDocumentIsAdoptedOnlyWhenItHoldsAWholeNumber) {
    IOSStorage& storage = ready();
    // White space around the number is accepted: " 12\n" is read as 12.
    writeCloud("levelData.txt", " 12\n");
    storage.onRetrieveLevel();
    deliver();
    EXPECT_EQ(heard, Heard{"syncLevel"});
    EXPECT_EQ(storage.levelsData(), 12);

    struct Case {
        std::string text;
        std::string report;
    };
    // "7 8" shows that white space inside is not accepted, and 99999999999 does not fit a 32-bit
    // int. The last text is split into two literals so that the 3 is not taken as part of the hex
    // escape.
    const Case cases[] = {{"abc", "is not a level index"},
                          {"", "is empty"},
                          {"7 8", "is not a level index"},
                          {"99999999999", "is not a level index"},
                          {"\xff\xfe"
                           "3",
                           "is not UTF-8 text"}};
    for (const Case& c : cases) {
        heard.clear();
        // A new capture for each case, so a report from an earlier one cannot satisfy the check.
        ErrorCapture errors;
        writeCloud("levelData.txt", c.text);
        storage.onRetrieveLevel();
        deliver();
        EXPECT_EQ(heard, Heard{"failed"}) << c.text;
        EXPECT_TRUE(errors.contains("Cloud document levelData.txt " + c.report)) << c.text;
        // 12 is the value from the valid read at the top; a refused document leaves it in place.
        EXPECT_EQ(storage.levelsData(), 12) << "nothing adopted from " << c.text;
    }
}

TEST_F(IOSStorageTest, TheExtrasDocumentIsAdoptedOnlyWhenEveryEntryIsAnIdAndAFlag) {
    IOSStorage& storage = ready();
    writeCloud("extrasData.txt", "a,1/b,0");
    storage.onRetrieveExtras();
    deliver();
    EXPECT_EQ(heard, Heard{"syncExtras"});
    EXPECT_EQ(storage.extrasData(), "a,1/b,0");

    // In order: an empty last entry, no comma, an empty id, a flag other than 0 or 1, a third
    // field, an empty document, and bytes that are not UTF-8. One bad entry refuses the whole
    // document, so the valid "a,1" in front is not adopted either.
    for (const std::string bad : {"a,1/", "a;1", ",1", "a,2", "a,1,z", "", "a,1/\xc0\xaf"}) {
        heard.clear();
        ErrorCapture errors;
        writeCloud("extrasData.txt", bad);
        storage.onRetrieveExtras();
        deliver();
        EXPECT_EQ(heard, Heard{"failed"}) << bad;
        EXPECT_TRUE(errors.contains("Cloud document extrasData.txt")) << bad;
        EXPECT_EQ(storage.extrasData(), "a,1/b,0") << bad;
    }
}

TEST_F(IOSStorageTest, SavingTheMixMergesTheLocalStringWithTheOneLastRead) {
    IOSStorage& storage = ready();
    localExtras = "a,0/c,0";
    storage.saveExtrasMix();
    deliver();
    EXPECT_EQ(cloud("extrasData.txt"), "a,0/c,0") << "before any read: the local string alone";

    // This text counts for the mix only after onRetrieveExtras() has read it; the client does not
    // look at the file while saving.
    writeCloud("extrasData.txt", "a,1/b,1");
    storage.onRetrieveExtras();
    deliver();
    storage.saveExtrasMix();
    deliver();
    EXPECT_EQ(heard, (Heard{"saved", "syncExtras", "saved"}));
    // The local "a,0/c,0" comes first, then the "a,1/b,1" read from the cloud. Id a is raised to 1
    // in its first place, c stays 0, and b is added at the end.
    EXPECT_EQ(cloud("extrasData.txt"), "a,1/c,0/b,1");
}

// An empty document is refused when it is read: the mix of no extras at all is saved as
// the placeholder, which the next Sync reads.
TEST_F(IOSStorageTest, AMixOfNoExtrasSavesThePlaceholderSoTheNextSyncSucceeds) {
    IOSStorage& storage = ready();
    storage.saveExtrasMix();
    deliver();
    EXPECT_EQ(cloud("extrasData.txt"), "nothing,1");
    storage.onRetrieveExtras();
    deliver();
    EXPECT_EQ(heard, (Heard{"saved", "syncExtras"}));
    EXPECT_EQ(storage.extrasData(), "nothing,1");
}

TEST_F(IOSStorageTest, RewritingTheLevelDeletesItAndWritesTheLocalIndexOrFails) {
    IOSStorage& storage = ready();
    localLevel = 6;
    // Deleting and writing take two deliveries, but only the end of the whole rewrite is
    // signalled, with one "saved".
    storage.deleteAndReCreateLevels();
    deliver();
    deliver();
    EXPECT_EQ(heard, Heard{"saved"});
    EXPECT_EQ(cloud("levelData.txt"), "6");

    heard.clear();
    // With no document to delete, the rewrite stops: it fails once and does not create the file.
    std::filesystem::remove(AppFolders::storageFolder() / "cloud" / "levelData.txt");
    storage.deleteAndReCreateLevels();
    deliver();
    deliver();
    EXPECT_EQ(heard, Heard{"failed"});
    EXPECT_EQ(cloud("levelData.txt"), std::nullopt);
}

// The player's answer to a failed rewrite may be to ask again at once: that request's
// answer is heard like the first one's.
TEST_F(IOSStorageTest, ARewriteAskedForAgainWhenTheFirstFailedIsHeardToItsEnd) {
    IOSStorage& storage = ready();
    std::filesystem::remove(AppFolders::storageFolder() / "cloud" / "levelData.txt");
    localLevel = 7;
    bool askedAgain = false;
    storage.hasFailed.add([&] {
        // std::exchange returns the old value, so the first failure passes and a later one would
        // return here instead of asking forever.
        if (std::exchange(askedAgain, true)) return;
        // Puts a document back, so that the second request has something to delete and can
        // succeed.
        writeCloud("levelData.txt", "2");
        storage.deleteAndReCreateLevels();
    });
    storage.deleteAndReCreateLevels();
    // Enough rounds for the failed request and for the two steps of the one made from inside its
    // signal.
    for (int i = 0; i < 4; ++i) deliver();
    EXPECT_EQ(heard, (Heard{"failed", "saved"}));
    EXPECT_EQ(cloud("levelData.txt"), "7");
}

TEST_F(IOSStorageTest, AFailingOrUnavailableStoreEndsWritesAsFailuresAndDropsReads) {
    IOSStorage& storage = ready();
    // Changed on the running store, so it affects requests made from now on. A failing store
    // answers with a failure, reads included, and the level document keeps the 4 it was created
    // with.
    store->settings().failing = true;
    storage.updateLevels(3);
    storage.saveCurrentExtraStatus();
    storage.onRetrieveLevel();
    deliver();
    EXPECT_EQ(heard, (Heard{"failed", "failed", "failed"}));
    EXPECT_EQ(cloud("levelData.txt"), "4");

    heard.clear();
    store->settings().failing = false;
    store->settings().unavailable = true;
    storage.onRetrieveLevel();
    storage.deleteAndReCreateLevels();
    deliver();
    EXPECT_TRUE(heard.empty()) << "a store that is not reachable drops the request without a word";
}

TEST_F(IOSStorageTest, AnUnavailableStoreIsListedAgainOnce30SecondsLater) {
    CloudStoreSettings unavailable;
    unavailable.unavailable = true;
    start(unavailable);
    deliver();
    // Set-up counts as loaded even though the documents could not be listed, and none is created
    // yet.
    EXPECT_EQ(heard, Heard{"loaded"});
    store->settings().unavailable = false;
    // One millisecond before the second listing is due. The store is reachable again already, but
    // the client does not find out before its timer runs.
    Clock::set(29999);
    deliver();
    EXPECT_EQ(cloud("levelData.txt"), std::nullopt);
    Clock::set(30000);
    // The first delivery lists the documents again and finds none; the second completes the work
    // that follows.
    deliver();
    deliver();
    EXPECT_EQ(cloud("levelData.txt"), "4");
    EXPECT_EQ(cloud("extrasData.txt"), "nothing,1");

    // A second set-up that finds the store away again starts no second re-read.
    std::filesystem::remove_all(AppFolders::storageFolder() / "cloud");
    store->settings().unavailable = true;
    store->setUp("");
    deliver();
    store->settings().unavailable = false;
    // A second timer started at 30000 would be due at 60000, so by 90000 it would have recreated
    // the level document. The empty queue shows that nothing is waiting for later either.
    Clock::set(90000);
    deliver();
    EXPECT_EQ(cloud("levelData.txt"), std::nullopt);
    EXPECT_EQ(EventQueue::main().pending(), 0u);
}

TEST_F(IOSStorageTest, ConflictsAreResolvedWithTheFirstListedVersion) {
    CloudStoreSettings conflicted;
    // For the level, "9" is listed first and wins over "2" and over the file's own "1". For the
    // extras, "x,1" is taken as it stands, without merging in "y,0" or "z,0".
    conflicted.conflicts = {{"levelData.txt", {"9", "2"}}, {"extrasData.txt", {"x,1", "y,0"}}};
    writeCloud("levelData.txt", "1");
    writeCloud("extrasData.txt", "z,0");
    IOSStorage& storage = ready(conflicted);
    // The chosen version is already in the file after set-up, before the test has asked for any
    // read.
    EXPECT_EQ(cloud("levelData.txt"), "9");
    EXPECT_EQ(cloud("extrasData.txt"), "x,1");
    storage.onRetrieveLevel();
    deliver();
    EXPECT_EQ(storage.levelsData(), 9);
}

TEST_F(IOSStorageTest, AClientDroppedWithAnAnswerOnItsWayHearsNothing) {
    start();
    // The set-up's answer is still queued and the fixture keeps the store alive, so the delivery
    // does take place and must not reach the destroyed client.
    client.reset();
    deliver();
    deliver();
    // Past the 30 second mark, so that a timed listing would have come due as well.
    Clock::set(60000);
    deliver();
    EXPECT_TRUE(heard.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
