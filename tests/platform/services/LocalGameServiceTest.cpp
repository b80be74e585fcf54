/*
 * Drives the local game service through sign-in, achievements, scores and leaderboards, and checks
 * what it announces and what it leaves on disk. A test calls the service and then delivers the
 * main event queue, because answers reach the listeners only at delivery; the fixture's listeners
 * turn each event into a line of text to compare in order. Files and error messages are checked
 * without a delivery. The storage folder, clock and queue are process-wide, so the fixture sets
 * them up anew for each test.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/services/GameServiceEvent.h"
#include "platform/services/LocalGameService.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventDispatcher;
using platform::core::EventQueue;
using platform::io::AppFolders;
using platform::services::GameServiceEvent;
using platform::services::GameServiceSettings;
using platform::services::LocalGameService;
using Heard = std::vector<std::string>;

class LocalGameServiceTest : public ::testing::Test {
protected:
    // The folder is emptied first because the service reads back what its files hold, and records
    // of an earlier run would show up in the lists. The service's own subfolder is named but not
    // made here; the read-only test depends on its absence.
    LocalGameServiceTest() {
        const auto folder = test_support::scratchFolder("LocalGameService");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        AppFolders::setStorageFolder(folder);
        folder_ = folder / "gameService";
        EventQueue::main().clear();
        Clock::set(0);
    }
    // The queue and the storage folder setting outlive the fixture, so nothing of this test may
    // stay in them for the next one.
    ~LocalGameServiceTest() override {
        EventQueue::main().clear();
        AppFolders::setStorageFolder({});
    }

    // Listeners are attached before the service is handed out, so no event of initialise or signIn
    // is missed. Services made in the same test all report into the one list.
    std::shared_ptr<LocalGameService> service(GameServiceSettings settings = {}) {
        auto made = LocalGameService::create(std::move(settings));
        listen(*made,
               {GameServiceEvent::INITIALISED, GameServiceEvent::SIGN_IN_SUCCESS, GameServiceEvent::SIGN_IN_FAILED});
        listen(made->achievementsPart(), {GameServiceEvent::ACHIEVEMENTS_LOADED, GameServiceEvent::ACHIEVEMENTS_ERROR});
        listen(made->leaderboardsPart(),
               {GameServiceEvent::LEADERBOARDS_LOADED, GameServiceEvent::LEADERBOARDS_ERROR,
                GameServiceEvent::TOP_SCORES_LOADED, GameServiceEvent::TOP_SCORES_ERROR,
                GameServiceEvent::SUBMIT_SCORE_SUCCESS, GameServiceEvent::SUBMIT_SCORE_ERROR});
        return made;
    }

    void listen(EventDispatcher& part, std::initializer_list<const char*> types) {
        for (const char* type : types) {
            // The listener holds the bare fixture pointer, so events must be delivered while the
            // fixture lives.
            part.addEventListener(type, [this](Event& event) {
                std::string line = event.type();
                // The cast is unchecked and holds only while each type listened for is sent as a
                // GameServiceEvent. Ids follow the type after a space, as in "leaderboards:loaded
                // levels"; an event without ids leaves the type alone.
                for (const auto& id : static_cast<GameServiceEvent&>(event).leaderboardIds()) line += " " + id;
                heard.push_back(line);
            });
        }
    }

    // A missing file reads as an empty string, so a match with non-empty text also shows that the
    // file exists.
    std::string contents(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Heard heard;
    std::filesystem::path folder_;
};

TEST_F(LocalGameServiceTest, SignedInPlayerUnlocksAchievementsAndSubmitsScoresIntoFiles) {
    auto game = service();
    game->initialise({LocalGameService::PLATFORM_SERVICE, "", false, false});
    EXPECT_TRUE(heard.empty());
    EventQueue::main().deliverDue();
    game->signIn(false);
    game->loadLeaderboards(true);  // not signed in until the answer: refused
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"initialised", "signin:success", "leaderboards:error"}));
    heard.clear();

    game->loadLeaderboards(true);
    game->unlockAchievement("OpenGameCreditsZell");
    // The repeat must neither send an event nor add a second entry to the list checked below.
    game->unlockAchievement("OpenGameCreditsZell");
    game->submitScore("levels", 3, "");
    game->submitScore("unknown", 4, "");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, (Heard{"leaderboards:loaded levels", "leaderboard:submitscore:success",
                            "leaderboard:submitscore:error"}));
    EXPECT_EQ(game->unlockedAchievements(), Heard{"OpenGameCreditsZell"});
    EXPECT_EQ(game->submittedScores(), (std::vector<std::pair<std::string, int>>{{"levels", 3}}));

    // What the files hold outlives the object.
    EXPECT_EQ(service()->unlockedAchievements(), Heard{"OpenGameCreditsZell"});
}

// Its folder cannot be made in a read-only storage folder: the report gives that cause,
// not the missing folder the write would find next.
TEST_F(LocalGameServiceTest, AnAchievementInAReadOnlyStorageFolderReportsWhyItIsNotKept) {
    auto game = service();
    game->initialise({LocalGameService::PLATFORM_SERVICE, "", false, false});
    EventQueue::main().deliverDue();
    game->signIn(false);
    EventQueue::main().deliverDue();
    ErrorCapture errors;
    {
        const test_support::ReadOnlyFolder readOnly(AppFolders::storageFolder());
        game->unlockAchievement("OpenGameCreditsZell");
    }
    EXPECT_TRUE(game->unlockedAchievements().empty());
    ASSERT_EQ(errors.messages().size(), 1u);
    // On Linux EACCES is 13, so in the C locale the message has to end in ": 13 Permission
    // denied".
    const std::string cause = ": " + std::to_string(EACCES) + " " + std::strerror(EACCES);
    EXPECT_EQ(errors.messages()[0].rfind("Cannot write ", 0), 0u) << errors.messages()[0];
    EXPECT_TRUE(errors.messages()[0].ends_with("/gameService/achievements.txt" + cause)) << errors.messages()[0];
}

TEST_F(LocalGameServiceTest, FailingServiceRefusesSignInAndRecordsNothing) {
    GameServiceSettings settings;
    settings.failing = true;
    auto game = service(settings);
    game->signIn(false);
    // Unlocking while signed out sends no event, so the failed sign-in stays the one line heard.
    game->unlockAchievement("A");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, Heard{"signin:failed"});
    EXPECT_FALSE(game->isSignedIn());
    EXPECT_TRUE(game->unlockedAchievements().empty());
}

TEST_F(LocalGameServiceTest, UnsupportedDeviceOrServiceNeverInitialises) {
    GameServiceSettings settings;
    settings.unsupported = true;
    auto game = service(settings);
    EXPECT_FALSE(game->isSupported());
    EXPECT_FALSE(game->isServiceSupported(LocalGameService::PLATFORM_SERVICE));
    game->initialise({LocalGameService::PLATFORM_SERVICE, "", false, false});
    auto other = service();
    EXPECT_FALSE(other->isServiceSupported("another:service"));
    other->initialise({"another:service", "", false, false});
    EventQueue::main().deliverDue();
    // Both services report into the same list, so its being empty speaks for the unsupported
    // device and for the unknown service name.
    EXPECT_TRUE(heard.empty());
}

TEST_F(LocalGameServiceTest, AchievementsWithoutSupportAreNotRecorded) {
    GameServiceSettings settings;
    settings.achievementsUnsupported = true;
    // Signed in from the start, so the refusals below come from the missing achievement support
    // and not from a missing sign-in.
    settings.alreadySignedIn = true;
    auto game = service(settings);
    game->loadAchievements(true);
    game->unlockAchievement("A");
    EventQueue::main().deliverDue();
    EXPECT_EQ(heard, Heard{"achievements:error"});
    EXPECT_TRUE(game->unlockedAchievements().empty());
}

TEST_F(LocalGameServiceTest, AFileThatCannotBeReadIsSetAsideAndNeverWrittenOver) {
    GameServiceSettings settings;
    settings.alreadySignedIn = true;
    auto game = service(settings);
    struct Case {
        const char* file;
        std::function<void()> record;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"scores.txt", [&] { game->submitScore("levels", 3, ""); }, "levels 3\n"},
        {"achievements.txt", [&] { game->unlockAchievement("A"); }, "A\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(folder_);
        // Over the size a file of the service may have.
        const std::string large = std::string(1'169'999, 'x') + "\n";
        // The text is 1,169,999 letters and a newline, 1,170,000 bytes. The stream is a temporary,
        // closed at the end of this statement, so the whole file is written before the record is
        // made.
        std::ofstream(folder_ / c.file, std::ios::binary) << large;
        ErrorCapture errors;
        c.record();
        ASSERT_EQ(errors.messages().size(), 1u) << c.file;
        EXPECT_NE(errors.messages().front().find(std::string(c.file) + " could not be read"), std::string::npos);
        EXPECT_NE(errors.messages().front().find(std::string("set aside as ") + c.file + ".unreadable"),
                  std::string::npos)
            << errors.messages().front();
        EXPECT_EQ(contents(std::string(c.file) + ".unreadable"), large);
        EXPECT_EQ(contents(c.file), c.line);
        // From then on a record is added to the new file.
        game->submitScore("levels", 4, "");
        EXPECT_EQ(errors.messages().size(), 1u);
    }
    // The first pass writes 3 and then 4, and the second pass, which is about achievements, adds 4
    // again: scores keep their repeats.
    EXPECT_EQ(contents("scores.txt"), "levels 3\nlevels 4\nlevels 4\n");
    EXPECT_EQ(contents("achievements.txt"), "A\n");

    // A folder in a file's place is set aside the same way.
    std::filesystem::remove_all(folder_);
    // The nested folder is a marker: finding it under the new name shows that the folder was moved
    // whole.
    std::filesystem::create_directories(folder_ / "scores.txt" / "inside");
    ErrorCapture errors;
    game->submitScore("levels", 5, "");
    EXPECT_EQ(errors.messages().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "scores.txt.unreadable" / "inside"));
    // The scores recorded earlier went with the removed folder and do not come back, so the
    // service goes by the file and not by a copy in memory.
    EXPECT_EQ(contents("scores.txt"), "levels 5\n");

    // And a link that leads round to itself: it is not a missing file to write over, and
    // like every link of the storage folder it is set aside unfollowed.
    std::filesystem::remove(folder_ / "achievements.txt");
    // A relative link target is looked up from the link's own folder, so this name leads back to
    // itself.
    std::filesystem::create_symlink("achievements.txt", folder_ / "achievements.txt");
    game->unlockAchievement("B");
    ASSERT_EQ(errors.messages().size(), 2u);
    EXPECT_NE(errors.messages().back().find("achievements.txt is a symbolic link, not followed: set aside as "
                                            "achievements.txt.unreadable"),
              std::string::npos)
        << errors.messages().back();
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "achievements.txt.unreadable"));
    EXPECT_EQ(contents("achievements.txt"), "B\n");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
