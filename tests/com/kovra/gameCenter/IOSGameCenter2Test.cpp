/*
 * Runs IOSGameCenter2 against a local game service and a local cloud store, first directly and
 * then behind GameCenterController. Answers travel through the main EventQueue, so a test makes a
 * request, calls settle() and only then looks at the result. Cloud documents are plain files in
 * the "cloud" folder below a scratch storage folder, which lets a test read or replace them
 * directly. The storage folder, queue, clock and back end factory are shared by the whole process,
 * so the fixture sets them up and puts them back.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IOSGameCenter2.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/services/LocalCloudStore.h"
#include "platform/services/LocalGameService.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::GameCenterController;
using com::kovra::gameCenter::IOSGameCenter2;
using com::kovra::gameCenter::IOSStorage;
using platform::core::Clock;
using platform::core::EventQueue;
using platform::io::AppFolders;
using platform::io::FileStore;
using platform::services::GameServiceSettings;
using platform::services::LocalCloudStore;
using platform::services::LocalGameService;
using Scores = std::vector<std::pair<std::string, int>>;
using Names = std::vector<std::string>;

class IOSGameCenter2Test : public ::testing::Test {
protected:
    IOSGameCenter2Test() {
        const auto folder = test_support::scratchFolder("IOSGameCenter2");
        // Files left by an earlier test would otherwise be found as existing cloud documents.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        AppFolders::setStorageFolder(folder);
        EventQueue::main().clear();
        Clock::set(0);
    }
    ~IOSGameCenter2Test() override {
        // The back end goes first, while the folder and the queue it works with are still in
        // place; answers still waiting are then thrown away.
        backEnd.reset();
        EventQueue::main().clear();
        AppFolders::setStorageFolder({});
        GameCenterController::setPlatformBackEnd(nullptr);
    }

    // The fixture keeps the service and the store so that tests can inspect them. Local progress
    // is level 0 with no extras. The returned reference is valid until the next start() or reset.
    IOSGameCenter2& start(GameServiceSettings settings = {}) {
        service = LocalGameService::create(std::move(settings));
        store = LocalCloudStore::create();
        backEnd = std::make_unique<IOSGameCenter2>(
            service, store, IOSStorage::LocalProgress{[] { return 0; }, [] { return std::string(); }});
        return *backEnd;
    }
    // Runs every answer due now and the ones they bring.
    static void settle() {
        // Delivering an answer may queue another, so one round is not enough. The clock does not
        // move here, so work due at a later time stays in the queue.
        for (int i = 0; i < 6; ++i) EventQueue::main().deliverDue();
    }
    static std::string cloudLevel() {
        // "(none)" marks a document that cannot be read, and differs from each level text expected
        // in these tests.
        return FileStore::readText(AppFolders::storageFolder() / "cloud" / "levelData.txt").value_or("(none)");
    }

    std::shared_ptr<LocalGameService> service;
    std::shared_ptr<LocalCloudStore> store;
    std::unique_ptr<IOSGameCenter2> backEnd;
};

TEST_F(IOSGameCenter2Test, SignsInAndUnlocksAchievementsWithTheEditionSuffix) {
    IOSGameCenter2& game = start();
    game.storeAchievement("OpenGameCredits");  // before the sign-in: not kept for later
    settle();
    ASSERT_TRUE(game.isConnected());
    EXPECT_EQ(game.leaderboardId(), "levels");
    EXPECT_TRUE(service->unlockedAchievements().empty());

    game.storeAchievement("OpenGameCredits");
    game.openAchievements();
    // "OpenGameCredits" is unlocked as "OpenGameCreditsZell". A single entry also shows that the
    // call made before the sign-in was not repeated afterwards.
    EXPECT_EQ(service->unlockedAchievements(), Names{"OpenGameCreditsZell"});
    EXPECT_EQ(service->achievementsScreensShown(), 1);
    EXPECT_FALSE(game.isLeadeboardReady());
    EXPECT_EQ(service->description().service, "ios:game:center");
}

TEST_F(IOSGameCenter2Test, AHigherLevelIndexIsWrittenToTheCloudAndSentToTheLeaderboard) {
    IOSGameCenter2& game = start();
    settle();
    // Replaces the document directly, without the back end knowing; levelScore() becomes 2 only
    // through the read that follows.
    ASSERT_TRUE(FileStore::writeText(AppFolders::storageFolder() / "cloud" / "levelData.txt", "2"));
    game.onRetrieveLevel();
    settle();
    ASSERT_EQ(game.levelScore(), 2);

    game.syncAndSubmitScore(2);  // not above the cloud's: nothing at all
    settle();
    EXPECT_EQ(cloudLevel(), "2");
    EXPECT_TRUE(service->submittedScores().empty());

    // 3 is above the 2 read from the cloud, so it goes to both places. The single leaderboard
    // entry confirms that the earlier call sent nothing.
    game.syncAndSubmitScore(3);
    settle();
    EXPECT_EQ(cloudLevel(), "3");
    EXPECT_EQ(service->submittedScores(), (Scores{{"levels", 3}}));
}

TEST_F(IOSGameCenter2Test, WithoutASignInScoresGoToTheCloudOnly) {
    // Three ways to end up without a leaderboard: the sign-in fails, the service does not exist,
    // or it lists no leaderboards. Each lambda is called on the spot to build its settings.
    const auto cases = {std::pair{"failing sign-in",
                                  [] {
                                      GameServiceSettings s;
                                      s.failing = true;
                                      return s;
                                  }()},
                        std::pair{"no service",
                                  [] {
                                      GameServiceSettings s;
                                      s.unsupported = true;
                                      return s;
                                  }()},
                        std::pair{"no leaderboards", [] {
                                      GameServiceSettings s;
                                      s.leaderboards.clear();
                                      return s;
                                  }()}};
    for (const auto& [name, settings] : cases) {
        // Each case starts without documents, so the level document is created anew from local
        // level 0 and the score of 1 counts as higher.
        std::filesystem::remove_all(AppFolders::storageFolder() / "cloud");
        IOSGameCenter2& game = start(settings);
        settle();
        game.syncAndSubmitScore(1);
        game.storeAchievement("A");
        settle();
        EXPECT_EQ(cloudLevel(), "1") << name;
        EXPECT_TRUE(service->submittedScores().empty()) << name;
        EXPECT_EQ(game.leaderboardId(), std::nullopt) << name;
        // Drops this back end before the next round deletes the cloud folder and makes a new
        // service and store.
        backEnd.reset();
    }
}

TEST_F(IOSGameCenter2Test, TheFacadeRelaysTheCloudResultsOfThePlatformBackEnd) {
    GameCenterController::setPlatformBackEnd([] {
        return std::make_unique<IOSGameCenter2>(LocalGameService::create(), LocalCloudStore::create(),
                                                IOSStorage::LocalProgress{[] { return 5; }, [] { return ""; }});
    });
    std::unique_ptr<GameCenterController> facade;
    {
        // Limited to this block, so that only the report about the missing token is captured and
        // not errors from the steps below.
        platform::core::ErrorCapture tokenless;
        facade = std::make_unique<GameCenterController>(nullptr);
    }
    Names heard;
    facade->hasLoaded.add([&] { heard.push_back("loaded"); });
    facade->hasSaved.add([&] { heard.push_back("saved"); });
    facade->hasSyncLevel.add([&] { heard.push_back("syncLevel"); });
    // The listeners above are attached in time, because the results of construction are delivered
    // only from here on.
    settle();
    facade->onRetrieveLevel();
    settle();
    EXPECT_TRUE(facade->hasPlatformBackEnd());
    // "loaded" comes from the set-up, the two "saved" from creating both documents, and
    // "syncLevel" from the read. The level of 5 has thus gone from local progress to the cloud
    // file and back.
    EXPECT_EQ(heard, (Names{"loaded", "saved", "saved", "syncLevel"}));
    EXPECT_EQ(facade->levelScore(), 5);

    GameCenterController::setPlatformBackEnd(nullptr);
    platform::core::ErrorCapture tokenless;
    // The factory is consulted at construction: a facade built after it was cleared has no
    // platform back end.
    EXPECT_FALSE(GameCenterController(nullptr).hasPlatformBackEnd());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
