/*
 * Drives a LocalCloudStore over a scratch storage folder and checks both what it answers and what
 * it leaves on disk. Requests are answered through the main EventQueue, so a test makes its calls,
 * delivers, and then compares the lines that the listeners wrote into `heard`, order included. The
 * clock, the queue and the storage folder are process-wide, so the fixture sets them before a
 * store is made. One test forks children that kill themselves during a write and reads in the
 * parent what they left behind.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/services/CloudStoreEvent.h"
#include "platform/services/LocalCloudStore.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventQueue;
using platform::io::AppFolders;
using platform::io::FileStore;
using platform::services::CloudDocument;
using platform::services::CloudStoreEvent;
using platform::services::CloudStoreSettings;
using platform::services::LocalCloudStore;
using Heard = std::vector<std::string>;

// Every type the tests listen for. The comparisons of `heard` are exact, so an unexpected event of
// a listed type fails them, while one of a type absent here would go unnoticed.
const char* const ALL_TYPES[] = {CloudStoreEvent::INITIALISED,     CloudStoreEvent::CONFLICT,
                                 CloudStoreEvent::LOAD_COMPLETE,   CloudStoreEvent::LOAD_ERROR,
                                 CloudStoreEvent::SAVE_COMPLETE,   CloudStoreEvent::SAVE_ERROR,
                                 CloudStoreEvent::DELETE_COMPLETE, CloudStoreEvent::DELETE_ERROR};

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class LocalCloudStoreTest : public ::testing::Test {
protected:
    LocalCloudStoreTest() {
        folder_ = test_support::scratchFolder("LocalCloudStore");
        // Files left by an earlier run would show up as documents.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        AppFolders::setStorageFolder(folder_);
        EventQueue::main().clear();
        // Delays count from the clock's time at the request, so with 0 here an answer delayed by
        // 500 is due at 500.
        Clock::set(0);
    }
    ~LocalCloudStoreTest() override {
        // Queued answers lead to listeners that hold this fixture's `this`, so none may stay for
        // the next test.
        EventQueue::main().clear();
        AppFolders::setStorageFolder({});
    }

    // A store that is set up, its set-up answered, with every later event written down
    // (a load as its type and the document's text).
    std::shared_ptr<LocalCloudStore> readyStore() {
        auto store = LocalCloudStore::create();
        listen(*store);
        store->setUp("");
        EventQueue::main().deliverDue();
        // Drops the set-up's own event, so that a test sees only the answers to its own requests.
        heard.clear();
        // The caller has to hold on to the store until its answers are delivered: one dropped
        // earlier stays silent.
        return store;
    }

    void listen(LocalCloudStore& store) {
        for (const char* type : ALL_TYPES) {
            store.addEventListener(type, [this](Event& event) {
                // The cast is unchecked and relies on all the types in ALL_TYPES being dispatched
                // as CloudStoreEvent.
                auto& cloud = static_cast<CloudStoreEvent&>(event);
                // Builds lines such as "document:load:complete levelData.txt=7", or
                // "documentstore:conflict levelData.txt" for a conflict. A document without data
                // reads "(no data)", which keeps it apart from one with zero bytes, whose line
                // would end at "=".
                std::string line = cloud.type();
                if (cloud.document()) {
                    const auto& data = cloud.document()->data;
                    line += " " + cloud.document()->fileName + "=" +
                            (data ? std::string(data->begin(), data->end()) : std::string("(no data)"));
                }
                for (const std::string& name : cloud.conflicted()) line += " " + name;
                heard.push_back(line);
            });
        }
    }

    // The name is joined as it stands, so ".." gives the storage folder itself.
    std::filesystem::path cloudFile(const std::string& name) const { return folder_ / "cloud" / name; }

    Heard heard;

private:
    std::filesystem::path folder_;
};

TEST_F(LocalCloudStoreTest, SavesAndLoadsDocumentsAsFilesAnsweringOnlyAtTheNextDelivery) {
    auto store = readyStore();
    store->save({"levelData.txt", bytes("7")});
    // Asked for before the save has been answered, yet it finds the saved text: requests take
    // effect in the order they are made.
    store->load("levelData.txt");
    EXPECT_TRUE(heard.empty()) << "no answer inside the call";
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"document:save:complete", "document:load:complete levelData.txt=7"}));
    EXPECT_EQ(FileStore::readText(cloudFile("levelData.txt")), "7");
    ASSERT_EQ(store->listDocuments().size(), 1u);
    EXPECT_EQ(store->listDocuments()[0].fileName, "levelData.txt");
}

TEST_F(LocalCloudStoreTest, AnEmptyFileIsADocumentWithoutData) {
    auto store = readyStore();
    store->save({"extrasData.txt", std::nullopt});
    store->load("extrasData.txt");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"document:save:complete", "document:load:complete extrasData.txt=(no data)"}));
}

TEST_F(LocalCloudStoreTest, NamesThatCouldLeaveTheFolderAreRefusedAndWriteNothing) {
    auto store = readyStore();
    ErrorCapture errors;
    for (const std::string name : {"../escaped.txt", "/tmp/escaped.txt", "sub/escaped.txt", ".."}) {
        store->save({name, bytes("x")});
        store->load(name);
        store->remove(name);
    }
    EventQueue::main().deliverDue();
    for (const std::string& line : heard) EXPECT_NE(line.find("error"), std::string::npos) << line;
    // Four names with three requests each: a refused request is still answered, once, with an
    // error.
    EXPECT_EQ(heard.size(), 12u);
    // Where "../escaped.txt" would land if it were joined to the document folder unchecked.
    EXPECT_FALSE(std::filesystem::exists(cloudFile("..") / "escaped.txt"));
    EXPECT_TRUE(errors.contains("cloud document name refused"));
}

// The document folder cannot be made in a read-only storage folder: the report gives
// that cause, not the missing folder the write would find next.
TEST_F(LocalCloudStoreTest, ASaveIntoAReadOnlyStorageFolderReportsWhyItFailed) {
    auto store = readyStore();
    ErrorCapture errors;
    {
        const test_support::ReadOnlyFolder readOnly(AppFolders::storageFolder());
        // The write is tried inside this call, while the folder is read-only; only the answer
        // waits for the delivery after the scope.
        store->save({"levelData.txt", bytes("7")});
    }
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, Heard{"document:save:error"});
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"Cannot write " + cloudFile("levelData.txt").string() + ": " +
                                                          std::to_string(EACCES) + " " + std::strerror(EACCES)});
}

TEST_F(LocalCloudStoreTest, DeletingRemovesTheFileAndAMissingDocumentIsAnError) {
    auto store = readyStore();
    store->save({"levelData.txt", bytes("3")});
    EventQueue::main().deliverDue();
    store->remove("levelData.txt");
    // The first delete has already taken the document, so this one and the load after it are
    // answered with errors.
    store->remove("levelData.txt");
    store->load("levelData.txt");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"document:save:complete", "document:delete:complete", "document:delete:error",
                            "document:load:error"}));
    EXPECT_FALSE(std::filesystem::exists(cloudFile("levelData.txt")));
}

TEST_F(LocalCloudStoreTest, SettingsSwitchTheStoreToFailOrToBeUnavailable) {
    auto store = readyStore();
    store->save({"levelData.txt", bytes("3")});
    EventQueue::main().deliverDue();
    heard.clear();

    // settings() gives access to the live settings, so a change applies to the requests that
    // follow.
    store->settings().failing = true;
    store->save({"levelData.txt", bytes("9")});
    store->load("levelData.txt");
    store->remove("levelData.txt");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"document:save:error", "document:load:error", "document:delete:error"}));
    // The failed save of "9" and the failed delete both left the old content alone.
    EXPECT_EQ(FileStore::readText(cloudFile("levelData.txt")), "3");

    store->settings().failing = false;
    store->settings().unavailable = true;
    EXPECT_FALSE(store->isAvailable());
    // The document is still on disk; an unavailable store just does not list it.
    EXPECT_TRUE(store->listDocuments().empty());
}

TEST_F(LocalCloudStoreTest, AnUnsupportedStoreIsNeverSetUp) {
    CloudStoreSettings settings;
    settings.unsupported = true;
    auto store = LocalCloudStore::create(settings);
    listen(*store);
    store->setUp("");
    EventQueue::main().deliverDue();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(store->isSetUp());
    EXPECT_FALSE(store->isAvailable());
}

TEST_F(LocalCloudStoreTest, ASlowStoreAnswersAfterItsDelayOnTheClock) {
    CloudStoreSettings settings;
    settings.delayMilliseconds = 500;
    auto store = LocalCloudStore::create(settings);
    listen(*store);
    store->setUp("");
    // One millisecond short of the delay: the answer has to stay in the queue.
    Clock::set(499);
    EventQueue::main().deliverDue();
    EXPECT_TRUE(heard.empty());
    Clock::set(500);
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, Heard{"documentstore:state:initialised"});
}

TEST_F(LocalCloudStoreTest, ConflictsAreListedAfterSetUpAndResolvedWithTheChosenVersion) {
    CloudStoreSettings settings;
    // One document with two competing versions, "5" at index 0 and "2" at index 1.
    settings.conflicts = {{"levelData.txt", {"5", "2"}}};
    auto store = LocalCloudStore::create(settings);
    listen(*store);
    store->setUp("");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"documentstore:state:initialised", "documentstore:conflict levelData.txt"}));

    const auto versions = store->versions("levelData.txt");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].data, bytes("2"));
    store->resolve("levelData.txt", versions[0]);
    // Read without a delivery in between: resolving writes the chosen version during the call.
    EXPECT_EQ(FileStore::readText(cloudFile("levelData.txt")), "5");
    EXPECT_TRUE(store->versions("levelData.txt").empty()) << "the conflict is over";
}

TEST_F(LocalCloudStoreTest, AStoreDroppedBeforeItsAnswerIsDueAnswersNothing) {
    auto store = LocalCloudStore::create();
    listen(*store);
    store->setUp("");
    // Drops the only reference here. The queued answer must not keep the store alive, or it would
    // still be heard.
    store.reset();
    EventQueue::main().deliverDue();
    EXPECT_TRUE(heard.empty());
}

// The game writes a document anew by deleting it and saving it when the delete is done.
// Killed at any moment of that, the store holds the old document or the new one.
TEST_F(LocalCloudStoreTest, ADocumentDeletedAndSavedAgainIsReplacedInOneStep) {
    // The four middle values follow the order of FileStore::WriteStep, moved up by one: step 0 is
    // TempCreated (1) and step 3 is Renaming (4). A step added or moved there has to be matched
    // here, and Never (5) must not equal any step plus one.
    enum class Kill { BeforeTheSave, TempCreated, DataWritten, TempClosed, Renaming, Never };
    for (const Kill kill :
         {Kill::BeforeTheSave, Kill::TempCreated, Kill::DataWritten, Kill::TempClosed, Kill::Renaming, Kill::Never}) {
        const std::string round = "kill " + std::to_string(static_cast<int>(kill));
        auto store = readyStore();
        store->save({"levelData.txt", bytes("3")});
        EventQueue::main().deliverDue();
        // The child gets its own copy of the store, the queue and the listeners but shares the
        // files, so its death leaves the parent able to look at the disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The save is made inside the delete's own completion. The old file is still there at
            // that moment, so a child killed before the save leaves "3" behind.
            store->addEventListener(CloudStoreEvent::DELETE_COMPLETE, [&store, kill](Event&) {
                if (kill == Kill::BeforeTheSave) ::kill(::getpid(), SIGKILL);
                FileStore::setWriteHook([kill](FileStore::WriteStep step) {
                    // SIGKILL cannot be caught and runs no destructors, so the files stay exactly
                    // as the write had left them at this step.
                    if (static_cast<int>(step) + 1 == static_cast<int>(kill)) ::kill(::getpid(), SIGKILL);
                    // An empty error code lets the write go on.
                    return std::errc{};
                });
                store->save({"levelData.txt", bytes("12")});
            });
            store->remove("levelData.txt");
            EventQueue::main().deliverDue();
            ::_exit(0);
        }
        int status = 0;
        // The child has to be over before its files are read and before the next round saves "3"
        // again.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), kill != Kill::Never) << round;
        // Even a kill at Renaming leaves "3", as the hook runs before the new file takes the old
        // one's place.
        EXPECT_EQ(FileStore::readText(cloudFile("levelData.txt")), kill == Kill::Never ? "12" : "3") << round;
    }
}

// A delete that nothing follows takes the file once its answer has been heard; a
// document being deleted is no longer there for the requests in between.
TEST_F(LocalCloudStoreTest, ADeletedDocumentIsGoneForEveryRequestAtOnce) {
    auto store = readyStore();
    store->save({"levelData.txt", bytes("3")});
    EventQueue::main().deliverDue();
    heard.clear();
    store->remove("levelData.txt");
    // Checked before any delivery: the document leaves the list during the remove() call, not when
    // the delete is answered.
    EXPECT_TRUE(store->listDocuments().empty());
    store->load("levelData.txt");
    store->remove("levelData.txt");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"document:delete:complete", "document:load:error", "document:delete:error"}));
    EXPECT_FALSE(std::filesystem::exists(cloudFile("levelData.txt")));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
