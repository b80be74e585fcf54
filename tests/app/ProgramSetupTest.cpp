#include "app/ProgramSetup.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/StageTargets.h"
#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/MessageBox.h"
#include "platform/host/SdlHost.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/FolderIdentity.h"
#include "platform/io/FolderLock.h"
#include "platform/media/AudioEngine.h"
#include "support/ScriptedDisk.h"
#include "support/SyncsOfThisThread.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;
using platform::io::AppFolders;

// The program's working folder for a while.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path previous_;
};

// Why a headless start with these options stops; nothing when it runs (stopped again here).
std::optional<std::string> whyTheStartStops(app::CommandLine options) {
    options.headless = true;
    const app::ProgramStart started = app::ProgramSetup::start(options);
    if (started.program != nullptr) return std::nullopt;
    return started.why;
}

// Folders given relative to the working folder are the ones the program started in, and
// the game's sounds (opened by full paths only) play from them.
TEST(ProgramSetupTest, RelativeFoldersAreTakenFromTheWorkingFolderAtTheStart) {
    const fs::path working = test_support::scratchFolder("ProgramSetup");
    const WorkingFolder inIt(working);
    app::CommandLine options;
    options.applicationFolder = fs::relative(PELAGRIN_DEMO_APP, working).string();
    options.storageFolder = "storage";
    ASSERT_TRUE(fs::path(options.applicationFolder).is_relative()) << options.applicationFolder;
    options.headless = true;

    platform::core::ErrorCapture errors;
    const app::ProgramStart started = app::ProgramSetup::start(options);
    ASSERT_NE(started.program, nullptr) << started.why;
    EXPECT_TRUE(AppFolders::applicationFolder().is_absolute()) << AppFolders::applicationFolder();
    EXPECT_TRUE(fs::equivalent(AppFolders::applicationFolder(), PELAGRIN_DEMO_APP));
    EXPECT_TRUE(AppFolders::storageFolder().is_absolute()) << AppFolders::storageFolder();
    ASSERT_TRUE(fs::is_directory(working / "storage"));
    EXPECT_TRUE(fs::equivalent(AppFolders::storageFolder(), working / "storage"));

    platform::host::HeadlessHost& host = *started.program->headless();
    std::vector<float> heard;
    platform::media::AudioEngine::main().captureInto(&heard);
    auto& sounds = com::kovra::sound::SoundManager::getInstance();
    sounds.loadSound("menuMusic", 1);
    for (int i = 0; i < 600 && !sounds.getSoundById("menuMusic")->isLoaded(); ++i) host.tick();
    ASSERT_TRUE(sounds.getSoundById("menuMusic")->isLoaded()) << (errors.empty() ? "" : errors.messages().front());
    sounds.playSoundById("menuMusic");
    host.tick(30);
    platform::media::AudioEngine::main().captureInto(nullptr);
    double loudest = 0;
    for (const float sample : heard) loudest = std::max(loudest, std::fabs(static_cast<double>(sample)));
    EXPECT_GT(loudest, 0.01);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

// The start holds the storage folder against every other run until the stop; a folder
// another run holds is refused in one line, before anything of it is changed.
TEST(ProgramSetupTest, TheStartHoldsTheStorageFolderUntilTheStop) {
    using platform::io::FolderLock;
    const fs::path storage = test_support::scratchFolder("StorageHeld") / "storage";
    fs::create_directories(storage);
    const fs::path leftover = storage / ".level.tmp-Ab12Cd";
    std::ofstream(leftover) << "another run's write";
    app::CommandLine options;
    options.headless = true;
    options.applicationFolder = PELAGRIN_DEMO_APP;
    options.storageFolder = storage.string();
    platform::core::ErrorCapture errors;
    {
        const FolderLock otherRun = FolderLock::take(storage);
        ASSERT_TRUE(otherRun.held());
        const app::ProgramStart refused = app::ProgramSetup::start(options);
        EXPECT_EQ(refused.program, nullptr);
        EXPECT_EQ(refused.why, "another run of the game is using the storage folder " + storage.string());
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(fs::exists(leftover));
    }
    app::ProgramStart started = app::ProgramSetup::start(options);
    ASSERT_NE(started.program, nullptr) << started.why;
    EXPECT_FALSE(fs::exists(leftover)) << "the start swept it";
    EXPECT_FALSE(FolderLock::take(storage).held());
    started.program->stop();
    EXPECT_TRUE(FolderLock::take(storage).held()) << "the stop let go of it";
    EXPECT_TRUE(errors.notices().empty()) << errors.notices().front();
}

// A headless run of the demo game on `storage`, emptied first.
app::CommandLine headlessOnAnEmptyFolder(const fs::path& storage) {
    fs::remove_all(storage);
    app::CommandLine options;
    options.headless = true;
    options.applicationFolder = PELAGRIN_DEMO_APP;
    options.storageFolder = storage.string();
    return options;
}

// A new player's whole first session, as the scripted playthrough plays it, syncs nothing
// on the main thread from its first frame to the stop: neither the database engine nor
// the storage layer; the start makes the progress database before that first frame.
TEST(ProgramSetupTest, ANewPlayersPlaythroughNeverSyncsOnTheMainThreadFromTheFirstFrameToTheStop) {
    const fs::path storage = test_support::scratchFolder("PlaythroughSyncs") / "storage";
    const app::CommandLine options = headlessOnAnEmptyFolder(storage);
    std::string error;
    const auto script =
        platform::host::TouchScript::load(fs::path(PELAGRIN_FIXTURES) / "playthrough" / "full.touches", error);
    ASSERT_TRUE(script.has_value()) << error;
    const test_support::SyncsOfThisThread syncs;
    app::ProgramStart started = app::ProgramSetup::start(options);
    ASSERT_NE(started.program, nullptr) << started.why;
    ASSERT_TRUE(fs::exists(storage / "status.db"));
    const std::ptrdiff_t beforeTheFirstFrame = syncs.count();
    platform::host::HeadlessHost& host = *started.program->headless();
    app::demo::StageTargets targets(host.stage());
    for (int frame = 1; frame <= script->touches().back().frame + 60; ++frame) {
        host.tickUndrawn();
        script->send(frame, host, &targets);
    }
    started.program->stop();
    EXPECT_EQ(syncs.count(), beforeTheFirstFrame);
    std::ifstream completed(storage / "completed");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(completed), {}), "1") << "the script went astray";
}

// A stop whose saves the disk holds up waits once, for its one bound, then tells in one
// line what the disk has not kept yet, each file once, and lets go of the storage folder;
// the progress database keeps its log beside the file, with every commit, for the next
// start to read. The database's close waits for the held syncs until the bound is over,
// which leaves the wait for the other syncs none of it: the stop takes one bound (5 s),
// well under two whatever the machine's load.
TEST(ProgramSetupTest, AStopWithSyncsHeldUpWaitsOnceAndTellsWhatTheDiskHasNotKept) {
    const fs::path storage = test_support::scratchFolder("StopOnASlowDisk") / "storage";
    const app::CommandLine options = headlessOnAnEmptyFolder(storage);
    platform::core::ErrorCapture errors;
    test_support::ScriptedDisk disk;
    app::ProgramStart started = app::ProgramSetup::start(options);
    ASSERT_NE(started.program, nullptr) << started.why;
    const fs::path level = storage / "level";
    disk.hold(level);
    // Two saves of the file: two of its syncs wait.
    ASSERT_TRUE(platform::io::FileStore::writeInt32(level, 1));
    ASSERT_TRUE(platform::io::FileStore::writeInt32(level, 2));
    const auto stopping = std::chrono::steady_clock::now();
    started.program->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(7500)) << "a second wait";
    EXPECT_EQ(errors.notices(), std::vector<std::string>{"the disk has not yet kept " + level.string() +
                                                         " after 5 s: a power loss before it does may lose them"});
    EXPECT_TRUE(platform::io::FolderLock::take(storage).held()) << "the stop let go of it";
    EXPECT_TRUE(fs::exists(storage / "status.db-wal"));
}

// A second run started in a window (a double click) on a folder another run holds stops
// before its window opens, and, with no terminal to be read in, shows why in a message
// box as well; a screenshot folder inside the held folder is not made by it either.
TEST(ProgramSetupTest, ASecondRunStopsBeforeItsWindowOpensAndShowsWhy) {
    using platform::io::FolderLock;
    const fs::path storage = test_support::scratchFolder("SecondRun") / "storage";
    fs::remove_all(storage);
    fs::create_directories(storage);
    const FolderLock otherRun = FolderLock::take(storage);
    ASSERT_TRUE(otherRun.held());
    const std::string told = "another run of the game is using the storage folder " + storage.string();
    platform::core::ErrorCapture errors;

    app::CommandLine options;
    options.applicationFolder = PELAGRIN_DEMO_APP;
    options.storageFolder = storage.string();
    bool opened = false;
    app::ProgramSetup::StandIns standIns;
    standIns.openWindow = [&opened](const platform::host::HostSettings&, std::string& error) {
        opened = true;
        error = "no window in a test";
        return std::unique_ptr<platform::host::SdlHost>();
    };
    const app::ProgramStart inAWindow = app::ProgramSetup::start(options, standIns);
    EXPECT_EQ(inAWindow.program, nullptr);
    EXPECT_EQ(inAWindow.status, 2);
    EXPECT_EQ(inAWindow.why, told);
    EXPECT_FALSE(opened) << "the window opened before the storage folder was held";
    const std::vector<platform::host::MessageBox::Message> shown{{"pelagrin", told}};
    EXPECT_EQ(platform::host::MessageBox::shown(), shown);

    options.headless = true;
    options.screenshotFolder = (storage / "shots").string();
    const app::ProgramStart headless = app::ProgramSetup::start(options, standIns);
    EXPECT_EQ(headless.program, nullptr);
    EXPECT_EQ(headless.why, told);
    EXPECT_FALSE(fs::exists(storage / "shots")) << "made in the other run's folder";
    EXPECT_EQ(platform::host::MessageBox::shown().size(), 1u) << "a headless run has no desktop to show it on";
    EXPECT_TRUE(errors.notices().empty()) << errors.notices().front();
}

// Saves written among the game's own files would change them: the storage folder is
// compared with the application folder as the system resolves both, and one that is,
// holds or lies inside it stops the start. A folder beside it whose name merely begins
// with the same letters is a folder of its own. The refusal names the folder tidied.
TEST(ProgramSetupTest, AStorageFolderAmongTheGamesOwnFilesStopsTheStart) {
    const fs::path scratch = test_support::scratchFolder("StorageAmongGame");
    const fs::path game = scratch / "game";
    fs::create_directories(game / "mainMenu");
    std::ofstream(game / "mainMenu" / "menuData") << "<menu/>";
    fs::create_directory_symlink(game, scratch / "link-to-game");
    fs::create_directory_symlink(game / "mainMenu", scratch / "link-into-game");
    const std::string saves = ": saved progress would change the game's own files";
    const struct {
        fs::path storage;
        std::string why;   // empty: the start goes on
        fs::path named{};  // empty: as given
    } cases[] = {
        {game, " is the application folder" + saves},
        {game / ".", " is the application folder" + saves, game},
        {scratch / "link-to-game", " is the application folder" + saves},
        {game / "saves", " lies inside the application folder " + game.string() + saves},
        {game / "mainMenu" / "new" / "deeper", " lies inside the application folder " + game.string() + saves},
        {scratch / "link-into-game" / "saves", " lies inside the application folder " + game.string() + saves},
        {game / ".." / "game" / "saves", " lies inside the application folder " + game.string() + saves,
         game / "saves"},
        {scratch, " holds the application folder " + game.string() + saves},
        {game / "..", " holds the application folder " + game.string() + saves, scratch},
        {"/", " holds the application folder " + game.string() + saves},
        {scratch / "game-saves", ""},
        {scratch / "gam", ""},
        {scratch / "other" / "game", ""},
    };
    for (const auto& [storage, why, named] : cases) {
        app::CommandLine options;
        options.applicationFolder = game.string();
        options.storageFolder = storage.string();
        const auto refused = whyTheStartStops(options);
        if (why.empty()) {
            EXPECT_EQ(refused, std::nullopt) << storage;
        } else {
            EXPECT_EQ(refused, "the storage folder " + (named.empty() ? storage : named).string() + why) << storage;
        }
    }
    EXPECT_FALSE(fs::exists(game / "saves"));
}

// Names that resolve apart may still reach one folder (a bind mount): FolderOverlap
// compares the storage folder, or the nearest of its ancestors that exists, and the
// ancestors of both by their FolderIdentity as well, each with its ancestors against
// the folders under the other, and the folders under each against those under the
// other. Here the system is told that "mounted" is the game's folder, "over" the folder
// that holds it, "levelsSeen" the game's folder of levels, "boundGame" a folder in the
// storage folder "store", "gameHolder" another one, "sharing/cloud" the game's menu
// folder, and the levels folder "x" of the game "cloudInGame" the storage's "cloud".
TEST(ProgramSetupTest, AStorageFolderThatReachesTheGamesFolderUnderAnotherNameStopsTheStart) {
    const fs::path scratch = fs::weakly_canonical(test_support::scratchFolder("StorageByIdentity"));
    const fs::path game = scratch / "game";
    const fs::path mounted = scratch / "mounted";
    const fs::path over = scratch / "over";
    const fs::path levelsSeen = scratch / "levelsSeen";
    const fs::path store = scratch / "store";
    const fs::path boundGame = scratch / "boundGame";
    const fs::path gameHolder = scratch / "gameHolder";
    const fs::path sharing = scratch / "sharing";
    const fs::path cloudInGame = scratch / "cloudInGame";
    for (const fs::path& folder :
         {game / "mainMenu", game / "levels", mounted / "inner", over, scratch / "apart", levelsSeen,
          store / "cloud" / "deep", boundGame / "mainMenu", gameHolder / "game" / "mainMenu", sharing / "cloud",
          sharing / "gameService", cloudInGame / "mainMenu", cloudInGame / "levels" / "x"}) {
        fs::create_directories(folder);
    }
    for (const fs::path& held : {game, boundGame, gameHolder / "game", cloudInGame}) {
        std::ofstream(held / "mainMenu" / "menuData") << "<menu/>";
    }
    using platform::io::FolderIdentity;
    FolderIdentity::setLookup([&](const fs::path& path) {
        if (path == mounted) return FolderIdentity::onDisk(game);
        if (path == over) return FolderIdentity::onDisk(scratch);
        if (path == levelsSeen) return FolderIdentity::onDisk(game / "levels");
        if (path == boundGame) return FolderIdentity::onDisk(store / "cloud");
        if (path == gameHolder) return FolderIdentity::onDisk(store / "cloud" / "deep");
        if (path == sharing / "cloud") return FolderIdentity::onDisk(game / "mainMenu");
        if (path == cloudInGame / "levels" / "x") return FolderIdentity::onDisk(store / "cloud");
        return FolderIdentity::onDisk(path);
    });
    const std::string saves = ": saved progress would change the game's own files";
    const struct {
        fs::path gameFolder;
        fs::path storage;
        std::string why;  // empty: the start goes on
    } cases[] = {
        {game, mounted, " is the application folder" + saves},
        {game, mounted / "saves", " lies inside the application folder " + game.string() + saves},
        {game, mounted / "new" / "deeper", " lies inside the application folder " + game.string() + saves},
        {game, mounted / "inner", " lies inside the application folder " + game.string() + saves},
        {game, over, " holds the application folder " + game.string() + saves},
        {game, over / "saves", ""},
        {game, scratch / "apart", ""},
        {game, scratch / "apart" / "saves", ""},
        {game, levelsSeen, " lies inside the application folder " + game.string() + saves},
        {game, levelsSeen / "saves", " lies inside the application folder " + game.string() + saves},
        {boundGame, store, " holds the application folder " + boundGame.string() + saves},
        {gameHolder / "game", store, " holds the application folder " + (gameHolder / "game").string() + saves},
        {boundGame, store / "new", ""},
        {game, store, ""},
        {game, sharing, " lies inside the application folder " + game.string() + saves},
        {cloudInGame, store, " lies inside the application folder " + cloudInGame.string() + saves},
        {game, sharing / "gameService", ""},
        {cloudInGame, store / "cloud" / "deep", " lies inside the application folder " + cloudInGame.string() + saves},
    };
    for (const auto& [gameFolder, storage, why] : cases) {
        app::CommandLine options;
        options.applicationFolder = gameFolder.string();
        options.storageFolder = storage.string();
        const auto refused = whyTheStartStops(options);
        if (why.empty()) {
            EXPECT_EQ(refused, std::nullopt) << gameFolder << " " << storage;
        } else {
            EXPECT_EQ(refused, "the storage folder " + storage.string() + why) << gameFolder << " " << storage;
        }
    }
    EXPECT_FALSE(fs::exists(mounted / "saves"));
    EXPECT_FALSE(fs::exists(levelsSeen / "saves"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
