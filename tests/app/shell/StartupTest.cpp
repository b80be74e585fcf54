#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/DemoTour.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/comic/ComicState.h"
#include "orvanta/enterState/DropEnterStateMenu.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/enterState/HeadPhones.h"
#include "orvanta/enterState/SocialLinks.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/InformationPanel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/menu/GameStatusDB.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuButton.h"
#include "orvanta/menu/MenuHeader.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/menu/Ship.h"
#include "orvanta/prizes/ExtraButton.h"
#include "orvanta/prizes/ExtrasSlider.h"
#include "orvanta/prizes/RobotState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "orvanta/ui/PiecesButton.h"
#include "platform/core/Clock.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/ListenerKey.h"
#include "platform/core/ThreadStart.h"
#include "platform/core/WorkerPool.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/MessageBox.h"
#include "platform/io/AppFolders.h"
#include "platform/io/SystemBrowser.h"
#include "platform/library/DecodedLibraries.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/BrightnessTween.h"
#include "support/GoldenImage.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::Pelagrin;
using Step = Pelagrin::StartStep;
using orvanta::enterState::DropEnterStateMenu;
using orvanta::enterState::EnterState;
using orvanta::levels::Level;
using platform::core::Clock;
using platform::media::BrightnessTween;

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program as main() builds it (the game's screens), on the
// default device, from its first frame. `marker` is the content of "/firstTime" in the
// storage folder, or absent on a first run.
class StartupTest : public ::testing::Test {
protected:
    // `prepare` writes what a run before this one saved, once the folders are set.
    void start(const std::string& name, const std::optional<std::string>& marker,
               const std::filesystem::path& applicationFolder = PELAGRIN_DEMO_APP,
               const std::function<void()>& prepare = nullptr) {
        storage = test_support::scratchFolder("Startup") / name;
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        if (marker) std::ofstream(storage / "firstTime") << *marker;
        platform::io::SystemBrowser::clearRequests();
        app::ProgramSetup::StandIns standIns;
        standIns.prepare = prepare;
        standIns.drawWhenRead = true;
        app::ProgramStart started = test_support::startProgram(
            {"--headless", "--app", applicationFolder.string(), "--storage", storage.string()}, std::move(standIns));
        ASSERT_NE(started.program, nullptr) << started.why;
        program = std::move(started.program);
        application = program->application();
    }
    ~StartupTest() override {
        com::kovra::sound::SoundManager::getInstance().mute(false);
        platform::media::AudioEngine::main().captureInto(nullptr);
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    Step step() const { return application->startStep(); }
    std::shared_ptr<EnterState> title() const {
        return std::dynamic_pointer_cast<EnterState>(application->currentGameState());
    }
    std::shared_ptr<Level> level() const { return std::dynamic_pointer_cast<Level>(application->currentGameState()); }
    std::shared_ptr<orvanta::menu::MenuState> menu() const {
        return std::dynamic_pointer_cast<orvanta::menu::MenuState>(application->currentGameState());
    }
    std::shared_ptr<orvanta::comic::ComicState> comic() const {
        return std::dynamic_pointer_cast<orvanta::comic::ComicState>(application->currentGameState());
    }
    bool titleReady() const { return title() != nullptr && title()->isBuilt(); }
    // On a later run: from the title's Play through the menu (its first comic and the
    // harbour's popup, as the headless tour takes them) until the place plays.
    void playThroughTheMenuIntoThePlace() {
        ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
        EXPECT_EQ(title()->headphones(), nullptr);
        auto tour = app::demo::DemoTour::harbour();
        bool sawMenu = false;
        bool sawComic = false;
        ASSERT_GE(tickUntil(
                      [&] {
                          tour.step(*application, host());
                          sawMenu = sawMenu || menu() != nullptr;
                          sawComic = sawComic || comic() != nullptr;
                          return level() != nullptr && level()->isPlaying();
                      },
                      1500),
                  0);
        EXPECT_TRUE(sawMenu);
        EXPECT_TRUE(sawComic);
    }
    int tickUntil(const std::function<bool()>& condition, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return i;
            host().tick();
        }
        return condition() ? frames : -1;
    }
    void tapOn(const platform::display::DisplayObject& object) {
        const platform::display::Rectangle bounds = object.getBounds(&host().stage());
        host().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void tapChild(const DropEnterStateMenu& menu, const std::string& child) {
        const auto target = menu.view()->getChildByName(child);
        ASSERT_NE(target, nullptr) << child;
        tapOn(*target);
    }
    // Opens a closed menu and waits for its "Open" frame.
    void open(const DropEnterStateMenu& menu) {
        tapChild(menu, "Main");
        ASSERT_GE(tickUntil([&] { return menu.isOpened() && !menu.isOpening(); }, 60), 0);
    }
    std::string marker() const { return fileBytes(storage / "firstTime"); }
    static std::shared_ptr<platform::display::MovieClip> assetNamed(const std::string& name) {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset(name, {});
    }

    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost& host() const { return *program->headless(); }

    std::unique_ptr<app::RunningProgram> program;
    std::shared_ptr<Pelagrin> application;
    std::filesystem::path storage;
};

TEST_F(StartupTest, AFirstRunPlaysTheVideoAndTheSplashThroughThenTheHeadphonesBeforeTheTitle) {
    start("first", std::nullopt);
    EXPECT_EQ(step(), Step::Video);
    EXPECT_FALSE(application->hasDoneFirstTime());

    // The video: its pictures come and go on the plane; taps do nothing without the marker.
    host().tick(60);
    EXPECT_EQ(step(), Step::Video);
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "startup_video", 2, 50));
    tapOn(*application);
    EXPECT_EQ(step(), Step::Video) << "no marker, no skipping";
    ASSERT_GE(tickUntil([&] { return step() != Step::Video; }, 900), 0) << "the video reported its end";

    // The splash: in at once from black, full colour 0.35 s after it came, out from
    // 1.85 s on over 0.25 s.
    ASSERT_GE(tickUntil([&] { return step() == Step::SplashShown; }, 60), 0);
    const std::int32_t shown = Clock::getTimer();
    const auto movie = application->splashMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->parent(), application.get());
    EXPECT_DOUBLE_EQ(BrightnessTween::brightness(*movie), 0);
    EXPECT_DOUBLE_EQ(movie->scaleX(), 750.0 / 1280);
    EXPECT_DOUBLE_EQ(movie->x(), std::floor(1334 - 2272 * (750.0 / 1280) + 0.5) * 0.5);
    std::int32_t fullAt = -1;
    std::int32_t goneAt = -1;
    bool tapped = false;
    for (int i = 0; i < 300 && goneAt < 0; ++i) {
        host().tick();
        if (!tapped && Clock::getTimer() - shown > 500) {
            tapOn(*application);
            tapped = true;
            EXPECT_EQ(step(), Step::SplashShown) << "no marker, no skipping";
        }
        if (fullAt < 0 && BrightnessTween::brightness(*movie) == 1) fullAt = Clock::getTimer() - shown;
        if (movie->parent() == nullptr) goneAt = Clock::getTimer() - shown;
        if (i == 60) {
            EXPECT_TRUE(test_support::matchesGolden(host().frame(), "startup_splash"));
        }
    }
    EXPECT_GE(fullAt, 350);
    EXPECT_LT(fullAt, 350 + 17);
    EXPECT_GE(goneAt, 2100);
    EXPECT_LT(goneAt, 2100 + 2 * 17) << "the hold's timer and the fade are each due within a frame";
    EXPECT_EQ(application->splashMovie(), nullptr);

    // The common start: shared pictures, pools, the hero, then the title behind the
    // headphones splash.
    ASSERT_GE(tickUntil([&] { return title() != nullptr; }, 120), 0);
    // The shared pictures are CommonsCreator's: the modal background covers the device
    // with 10 pixels to spare each side, the pause button is a 22nd of the device wide
    // with a pixel of margin round it.
    auto& shared = com::kovra::memory::AssetsCommon::getInstance();
    const auto& root = com::kovra::view::ViewController::getInstance();
    const auto modal = shared.getAsset("modalBackground");
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->x(), -10);
    EXPECT_EQ(modal->y(), -10);
    EXPECT_DOUBLE_EQ(modal->width(), root->deviceWidth() + 20);
    EXPECT_DOUBLE_EQ(modal->height(), root->deviceHeight() + 20);
    const auto pause = shared.getAsset("Pause_Button");
    ASSERT_NE(pause, nullptr);
    EXPECT_NEAR(pause->width(), root->deviceWidth() / 22.0 + 2, 1);
    EXPECT_TRUE(com::kovra::loader::AssetsLibrary::getInstance().isLoaded("commons_resources.swf"));
    const auto libraries = com::kovra::loader::AssetsLibrary::getInstance().libraryIds();
    EXPECT_EQ(std::count(libraries.begin(), libraries.end(), "commonParts"), 0) << "rasterised, then released";
    EXPECT_NE(orvanta::sound::SoundTypesManager::getInstance()->getSoundById("music"), nullptr);

    const auto headphones = title()->headphones();
    ASSERT_NE(headphones, nullptr) << "a first run shows the headphones";
    ASSERT_GE(tickUntil([&] { return headphones->background() != nullptr; }, 30), 0);
    const std::int32_t headphonesFrom = Clock::getTimer();
    EXPECT_NE(headphones->background()->parent(), nullptr);
    std::int32_t lastShown = headphonesFrom;
    ASSERT_GE(tickUntil(
                  [&] {
                      if (headphones->isShowing()) lastShown = Clock::getTimer();
                      return titleReady();
                  },
                  300),
              0);
    EXPECT_EQ(headphones->hasCompleted, nullptr) << "dispatched once, then dropped";
    EXPECT_GT(Clock::getTimer() - headphonesFrom, 2000 - 17 * 3) << "shown for the whole 2000 ms";
    EXPECT_LE(Clock::getTimer() - lastShown, 17);
    EXPECT_EQ(headphones->background(), nullptr);
    host().tick(30);
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "startup_title"));
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, WithTheMarkerATapSkipsTheVideoAndAnotherFadesTheSplashOutFromWhereItIs) {
    start("marker", std::string("1"));
    EXPECT_TRUE(application->hasDoneFirstTime());
    host().tick(10);
    ASSERT_EQ(step(), Step::Video);
    tapOn(*application);
    EXPECT_EQ(step(), Step::SplashLoading) << "the tap stops the video";
    tapOn(*application);
    EXPECT_EQ(step(), Step::SplashLoading) << "no tap while the movie loads";

    ASSERT_GE(tickUntil([&] { return step() == Step::SplashShown; }, 30), 0);
    const auto movie = application->splashMovie();
    host().tick(6);
    const double brightness = BrightnessTween::brightness(*movie);
    EXPECT_GT(brightness, 0);
    EXPECT_LT(brightness, 1);
    tapOn(*application);
    EXPECT_EQ(step(), Step::SplashOut);
    host().tick(2);
    EXPECT_LT(BrightnessTween::brightness(*movie), brightness) << "the fade-out starts from where the fade-in was";
    const std::int32_t out = Clock::getTimer();
    ASSERT_GE(tickUntil([&] { return movie->parent() == nullptr; }, 60), 0);
    EXPECT_LE(Clock::getTimer() - out, 250 + 17);

    ASSERT_GE(tickUntil([&] { return titleReady(); }, 600), 0);
    EXPECT_EQ(title()->headphones(), nullptr) << "a returning player";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

// The restart dialog leaves the first-time mark at "0": the next start takes the player as
// new from its first frame, as the title does. Taps skip neither the video nor the splash,
// and the headphones splash's library is decoded while the video plays.
TEST_F(StartupTest, AfterTheRestartDialogTheNextStartIsAFirstRunFromTheVideoOn) {
    start("restarted", std::string("0"));
    EXPECT_FALSE(application->hasDoneFirstTime());
    // Past the video's opening, when the decodings ahead start.
    host().tick(15);
    ASSERT_EQ(step(), Step::Video);
    tapOn(*application);
    EXPECT_EQ(step(), Step::Video) << "no skipping";
    // The worker tells nobody when it is done.
    const std::filesystem::path headphones =
        PELAGRIN_DEMO_APP + std::string(orvanta::enterState::HeadPhones::LIBRARY_FILE);
    bool decoded = false;
    for (int waited = 0; !decoded && waited < 10000; waited += 10) {
        decoded = platform::library::DecodedLibraries::shared().holds(headphones);
        if (!decoded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(decoded) << "decoded ahead for the headphones splash";
    ASSERT_GE(tickUntil([&] { return step() == Step::SplashShown; }, 900), 0);
    tapOn(*application);
    EXPECT_EQ(step(), Step::SplashShown) << "no skipping";
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
    EXPECT_NE(title()->headphones(), nullptr) << "the first play is to come";
    EXPECT_EQ(marker(), "0");
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, TheFirstPlayLoadsTheIntroductionOnceAndPlaysItWithoutTheMenuMusic) {
    start("firstPlay", std::nullopt);
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
    // The title decodes the introduction's scene while it waits for Play (the worker tells
    // nobody when it is done; the copy made for the load is taken away here).
    const std::filesystem::path scene = PELAGRIN_DEMO_APP + std::string("/levels/introductionFlashback/flashback.swf");
    bool sceneAhead = false;
    for (int waited = 0; !sceneAhead && waited < 10000; waited += 10) {
        sceneAhead = platform::library::DecodedLibraries::shared().takeLoadCopy(scene) != nullptr;
        if (!sceneAhead) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sceneAhead);
    const auto entrance = title();
    int finishes = 0;
    entrance->hasFinished->add(platform::core::ListenerKey::make(),
                               [&](const std::string& kind, const std::string& target) {
                                   ++finishes;
                                   EXPECT_EQ(kind + " " + target, "level introductionFlashback");
                               });
    tapOn(*entrance->playButton()->view());
    EXPECT_TRUE(entrance->isOpeningFirstLevel());
    tapOn(*entrance->playButton()->view());
    ASSERT_GE(tickUntil([&] { return level() != nullptr; }, 60), 0);
    EXPECT_EQ(finishes, 1) << "the second press while the library loads was ignored";
    EXPECT_EQ(level()->id(), "introductionFlashback");
    EXPECT_EQ(marker(), "1");
    EXPECT_EQ(orvanta::sound::SoundTypesManager::getInstance()->getSoundById("music"), nullptr);
    EXPECT_TRUE(com::kovra::loader::AssetsLibrary::getInstance().isLoaded("introductionFlashback_extras.swf"))
        << "kept after the title";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, ALaterPlayGoesThroughTheMenuAndTheCompletionLeadsBackToIt) {
    start("laterPlay", std::string("1"));
    playThroughTheMenuIntoThePlace();
    if (HasFatalFailure()) return;
    EXPECT_EQ(level()->id(), "harbour");
    EXPECT_EQ(marker(), "1");

    const auto place = level();
    place->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    ASSERT_NE(place->completeLevelPanel(), nullptr);
    place->completeLevelPanel()->onAction.dispatch(0);
    ASSERT_GE(tickUntil([&] { return menu() != nullptr && menu()->isBuilt(); }, 300), 0) << "back to the menu";
    EXPECT_NE(orvanta::sound::SoundTypesManager::getInstance()->getSoundById("music"), nullptr)
        << "the menu brings its music back";
    // And the menu leads on again: the entry after the harbour, the second comic, opens
    // once the ship has sailed to it.
    const auto& strip = *menu()->levelsSlide();
    const auto next = strip.buttons().at(2);
    ASSERT_GE(tickUntil([&] { return !next->isLocked() && !next->isOpeningNow(); }, 300), 0);
    ASSERT_GE(tickUntil([&] { return !strip.ship()->isMoving; }, 300), 0);
    EXPECT_EQ(next->levelName, "letter");
    tapOn(*next->view());
    ASSERT_GE(tickUntil([&] { return comic() != nullptr; }, 60), 0);
    EXPECT_EQ(comic()->id(), "letter");
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, TheCompletionsExtrasChoiceLeadsToTheExtrasScreen) {
    start("extrasChoice", std::string("1"));
    playThroughTheMenuIntoThePlace();
    if (HasFatalFailure()) return;
    const auto place = level();
    place->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    ASSERT_NE(place->completeLevelPanel(), nullptr);
    place->completeLevelPanel()->onAction.dispatch(1);
    ASSERT_GE(tickUntil(
                  [&] {
                      return std::dynamic_pointer_cast<orvanta::prizes::RobotState>(application->currentGameState()) !=
                             nullptr;
                  },
                  300),
              0)
        << "the completion panel's extras choice opens the extras screen";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, TheSettingsMenuMutesWithItsFirstItemAndTakesNoTapDuringItsAnimations) {
    start("settings", std::string("1"));
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
    std::vector<float> heard;
    platform::media::AudioEngine::main().captureInto(&heard);
    const auto& settings = *title()->dropSettings();
    const auto soundOn = title()->soundOnIcon();
    const auto soundOff = title()->soundOffIcon();
    ASSERT_NE(soundOn, nullptr);
    const auto item1 = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        settings.view()->getChildByName("Button1"));
    ASSERT_NE(item1, nullptr);
    const auto icon =
        std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(item1->getChildByName("graphic"));
    ASSERT_NE(icon, nullptr);
    const auto shows = [&icon](const platform::display::DisplayObject& picture) {
        return picture.parent() == icon.get() && icon->numChildren() == 1;
    };
    EXPECT_TRUE(shows(*soundOn)) << "the icon of the sound as it is";

    // Closed: the items take no tap.
    tapChild(settings, "Button1");
    EXPECT_FALSE(com::kovra::sound::SoundManager::getInstance().mute());
    // Opening: the head and the items take no tap until the "Open" frame.
    tapChild(settings, "Main");
    EXPECT_TRUE(settings.isOpening());
    host().tick(2);
    tapChild(settings, "Main");
    EXPECT_TRUE(settings.isOpening()) << "the head waits for the animation";
    tapChild(settings, "Button1");
    EXPECT_FALSE(com::kovra::sound::SoundManager::getInstance().mute());
    ASSERT_GE(tickUntil([&] { return settings.isOpened() && !settings.isOpening(); }, 60), 0);

    // Open: item 1 mutes the master volume and shows the muted icon; the menu stays open.
    heard.clear();
    host().tick(10);
    const auto loudest = [&heard] {
        float peak = 0;
        for (const float sample : heard) peak = std::max(peak, std::abs(sample));
        return peak;
    };
    EXPECT_GT(loudest(), 0.01F) << "the music plays";
    tapChild(settings, "Button1");
    EXPECT_TRUE(com::kovra::sound::SoundManager::getInstance().mute());
    EXPECT_TRUE(shows(*soundOff));
    EXPECT_TRUE(settings.isOpened());
    host().tick(5);
    heard.clear();
    host().tick(10);
    EXPECT_EQ(loudest(), 0.0F) << "muted";
    tapChild(settings, "Button1");
    EXPECT_FALSE(com::kovra::sound::SoundManager::getInstance().mute());
    EXPECT_TRUE(shows(*soundOn));
    heard.clear();
    host().tick(10);
    EXPECT_GT(loudest(), 0.01F) << "heard again";

    // Items 2 to 4 show the credits and the two dialogs over hidden controls; each way
    // back shows the controls again with the menu closed.
    const std::vector<std::pair<const char*, std::function<void()>>> pieces = {
        {"Button2", [&] { tapOn(*title()->backButton()->view()); }},
        {"Button3", [&] { tapOn(*assetNamed("GameCenter_Popup")->getChildByName("CloseBtn")); }},
        {"Button4", [&] { tapOn(*assetNamed("Restart_Popup")->getChildByName("Cancel")); }},
    };
    for (const auto& [item, back] : pieces) {
        tapChild(settings, item);
        EXPECT_FALSE(title()->playButton()->view()->visible()) << item;
        EXPECT_FALSE(settings.view()->visible()) << item;
        back();
        EXPECT_TRUE(title()->playButton()->view()->visible()) << item;
        EXPECT_FALSE(settings.isOpened()) << item;
        open(settings);
    }

    // Closing: the items stop at once; the head waits for the last frame.
    tapChild(settings, "Main");
    EXPECT_TRUE(settings.isClosing());
    tapChild(settings, "Button1");
    EXPECT_FALSE(com::kovra::sound::SoundManager::getInstance().mute());
    ASSERT_GE(tickUntil([&] { return !settings.isClosing(); }, 60), 0);
    EXPECT_EQ(settings.view()->currentFrame(), 1);

    // Hidden while open, shown again: closed, with only the head taking taps.
    open(settings);
    const_cast<DropEnterStateMenu&>(settings).setVisible(false);
    const_cast<DropEnterStateMenu&>(settings).setVisible(true);
    EXPECT_FALSE(settings.isOpened());
    tapChild(settings, "Button1");
    EXPECT_FALSE(com::kovra::sound::SoundManager::getInstance().mute());
    tapChild(settings, "Main");
    EXPECT_TRUE(settings.isOpening());
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, TheSocialLinksAskTheBrowserForTheirFixedPagesAndLeaveTheMenuOpen) {
    start("social", std::string("1"));
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
    const auto& social = *title()->dropSocial();
    open(social);
    for (const char* item : {"Button1", "Button2", "Button3", "Button4"}) tapChild(social, item);
    EXPECT_EQ(platform::io::SystemBrowser::requests(),
              (std::vector<std::string>{orvanta::enterState::SocialLinks::MICROBLOG,
                                        orvanta::enterState::SocialLinks::SOCIAL_NETWORK,
                                        orvanta::enterState::SocialLinks::TRAILER}));
    EXPECT_TRUE(social.isOpened());
    EXPECT_NE(title(), nullptr) << "the title keeps running";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StartupTest, AStartWithoutItsVideoSplashAndHeadphonesLibrariesStillReachesTheTitle) {
    const auto folder = test_support::scratchFolder("Startup") / "app-without-splashes";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(PELAGRIN_DEMO_APP, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove(folder / "enterState" / "splash.mp4");
    std::filesystem::remove(folder / "enterState" / "splash.swf");
    std::filesystem::remove(folder / "enterState" / "headphones.swf");
    start("withoutSplashes", std::nullopt, folder);
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 400), 0);
    EXPECT_NE(title()->headphones(), nullptr);
    EXPECT_FALSE(errors.empty()) << "the missing files were reported";
}

// The game started here goes through the program's own start: what stands in the place of
// a returning player's first-time mark is set aside before anything reads it, and handed
// on to the saved progress, which makes the mark again, so that taps skip the intro from
// the next run on. The title comes as for any returning player.
TEST_F(StartupTest, TheStartSetsAsideWhatTakesTheFirstTimeMarksPlaceAndTheMarkIsMadeAgain) {
    start("markTaken", std::nullopt, PELAGRIN_DEMO_APP, [this] {
        std::filesystem::create_directories(storage / "firstTime" / "inside");
        std::ofstream(storage / "level", std::ios::binary) << std::string("\0\0\0\2", 4);
    });
    EXPECT_TRUE(std::filesystem::is_directory(storage / "firstTime.unreadable" / "inside")) << "set aside at once";
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
    EXPECT_EQ(title()->headphones(), nullptr) << "a returning player";
    EXPECT_EQ(marker(), "1");
    EXPECT_EQ(errors.messages(),
              std::vector<std::string>{(storage / "firstTime").string() +
                                       " is a folder, not a file: set aside as firstTime.unreadable"});
}

// A returning player's progress is read at the start, whatever becomes of the title: with
// the title's library lost (the title then leads on to the menu by itself), the menu's
// pieces button still shows the new extra's badge, and the extras screen counts the
// extras found, as after the title.
class StartupProgressTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupProgressTest, AReturningPlayersExtrasAreReadWhateverBecomesOfTheTitle) {
    const bool titleLost = GetParam();
    std::filesystem::path folder = PELAGRIN_DEMO_APP;
    if (titleLost) {
        folder = test_support::scratchFolder("Startup") / "app-without-title";
        std::filesystem::remove_all(folder);
        std::filesystem::copy(PELAGRIN_DEMO_APP, folder, std::filesystem::copy_options::recursive);
        std::filesystem::remove(folder / "enterState" / "resources.swf");
    }
    start("returning", std::string("1"), folder, [] {
        orvanta::menu::GameStatusDB saved;
        saved.changeLevel(3);
        saved.loadExtras();
        saved.modifyExtra("harbourMedal", 1, 1);
        saved.modifyExtra("harbourShell", 1, 1);
        saved.modifyExtra("bayPearl", 0, 1);
        saved.updateExtrasTable();
    });
    auto tour = app::demo::DemoTour::harbour();
    ASSERT_GE(tickUntil(
                  [&] {
                      if (menu() != nullptr && menu()->isBuilt()) return true;
                      tour.step(*application, host());
                      return false;
                  },
                  1500),
              0);
    const auto pieces = menu()->header->piecesButton();
    EXPECT_TRUE(pieces->hasIcon()) << "an extra found and not yet seen";
    tapOn(*pieces->view());
    const auto robot = [&] {
        return std::dynamic_pointer_cast<orvanta::prizes::RobotState>(application->currentGameState());
    };
    ASSERT_GE(tickUntil([&] { return robot() != nullptr && robot()->isBuilt(); }, 600), 0);
    const auto counter = robot()->robot()->getChildByName("numberItem");
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->asContainer()->numChildren(), 1);
    EXPECT_EQ(counter->asContainer()->getChildAt(0)->name(), "numberItem3");
    EXPECT_TRUE(robot()->extrasSlider()->button("bayPearl")->hasBadge());
    EXPECT_EQ(errors.notices().size(), titleLost ? 1u : 0u) << ::testing::PrintToString(errors.notices());
}

INSTANTIATE_TEST_SUITE_P(TitleKeptOrLost, StartupProgressTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("TitleLost") : std::string("TitleKept");
                         });

// On a machine out of threads the intro video cannot play: that is told, and the start
// goes on to the title as after any video that cannot play.
TEST_F(StartupTest, AStartWhoseVideoCannotStartItsThreadsGoesOnToTheTitle) {
    // Made first, as the program has it before its first frame; it outlives the test.
    platform::core::WorkerPool::shared();
    platform::core::ThreadStart::setFault(platform::core::ThreadStart::from(1));
    start("outOfThreads", std::nullopt);
    ASSERT_GE(tickUntil([&] { return step() != Step::Video; }, 30), 0);
    ASSERT_GE(tickUntil([&] { return titleReady(); }, 900), 0);
    platform::core::ThreadStart::setFault(nullptr);
    const auto told = std::count_if(errors.notices().begin(), errors.notices().end(), [](const std::string& notice) {
        return notice.starts_with("video: 0 of 3 threads could be started");
    });
    EXPECT_EQ(told, 1) << ::testing::PrintToString(errors.notices());
    EXPECT_TRUE(errors.contains("splash.mp4 cannot be played: 0 of 3 threads could be started"));
}

// A library a screen needs, lost, is told in one line, and a few seconds later the player
// stands on a screen that can be left: the screen built with what it has, or the one its
// own way out leads to (a title without its library leads on as its Play would, a menu
// without its library back to the title, a comic or the extras screen back to the menu).
// With both the title's and the menu's libraries lost no screen is left to lead to
// (LostScreens), and the run is over. Each row plays a later run's tour (the title, the menu
// with its first-level popup, the first comic, the harbour's popup and the harbour), or
// opens the extras screen from the menu, until every loss is told, then lets the player
// stand.
struct LostLibrary {
    enum class Where { Title, Menu, PopupToClose, Scene, NoScreenLeft };
    // Each file damaged, with the start of the line that tells it, in the order met.
    std::vector<std::pair<std::string, std::string>> lost;
    Where where;
    bool viaExtras = false;
};

void PrintTo(const LostLibrary& lost, std::ostream* out) {
    for (const auto& [file, told] : lost.lost) *out << file << " ";
}

class StartupLostLibraryTest : public StartupTest, public ::testing::WithParamInterface<LostLibrary> {};

TEST_P(StartupLostLibraryTest, LeavesThePlayerOnAScreenTheyCanLeave) {
    using Where = LostLibrary::Where;
    // Named, not bound: a lambda cannot capture a structured binding in every compiler.
    const LostLibrary& lost = GetParam();
    const bool viaExtras = lost.viaExtras;
    const auto folder = test_support::scratchFolder("Startup") / "app-lost-library";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(PELAGRIN_DEMO_APP, folder, std::filesystem::copy_options::recursive);
    for (const auto& [file, told] : lost.lost) std::ofstream(folder / file, std::ios::trunc) << "\x01\x7f garbage";
    start("lostLibrary", std::string("1"), folder);
    auto tour = app::demo::DemoTour::harbour();
    const int frames = tickUntil(
        [&] {
            if (viaExtras && menu() != nullptr && menu()->isBuilt()) {
                tapOn(*menu()->header->piecesButton()->view());
            } else {
                tour.step(*application, host());
            }
            return errors.notices().size() >= lost.lost.size();
        },
        2400);
    ASSERT_GE(frames, 0) << "the tour did not reach the lost library";
    // A few seconds of a player who taps nothing more.
    tickUntil([] { return false; }, 180);
    ASSERT_EQ(errors.notices().size(), lost.lost.size()) << ::testing::PrintToString(errors.notices());
    for (std::size_t i = 0; i < lost.lost.size(); ++i) {
        const auto& [file, told] = lost.lost[i];
        EXPECT_EQ(errors.notices()[i].rfind(told + " " + (folder / file).string() + " cannot be loaded", 0), 0u)
            << errors.notices()[i];
    }
    EXPECT_EQ(application->hasNoScreenLeft(), lost.where == Where::NoScreenLeft);
    // With no screen left, a player at the desktop is shown the lines before the run ends.
    std::vector<platform::host::MessageBox::Message> shown;
    if (lost.where == Where::NoScreenLeft) {
        std::string lines;
        for (const std::string& notice : errors.notices()) lines += (lines.empty() ? "" : "\n") + notice;
        shown.push_back({"pelagrin", lines});
    }
    EXPECT_EQ(platform::host::MessageBox::shown(), shown);
    switch (lost.where) {
        case Where::Title:
            ASSERT_TRUE(titleReady());
            EXPECT_TRUE(title()->playButton()->view()->visible());
            break;
        case Where::Menu: EXPECT_TRUE(menu() != nullptr && menu()->isBuilt()); break;
        case Where::PopupToClose:
            ASSERT_TRUE(menu() != nullptr && menu()->isBuilt());
            EXPECT_TRUE(menu()->informationPanel()->closeButton()->view()->visible());
            break;
        case Where::Scene: EXPECT_TRUE(level() != nullptr && level()->isPlaying()); break;
        case Where::NoScreenLeft: break;
    }
}

const std::string TITLE_LOST = "the game cannot be played: the title's library";
const std::string MENU_LOST = "the game cannot be played: the menu's library";

INSTANTIATE_TEST_SUITE_P(
    EveryScreenOnTheTour, StartupLostLibraryTest,
    ::testing::Values(
        LostLibrary{{{"enterState/resources.swf", TITLE_LOST}}, LostLibrary::Where::Menu},
        LostLibrary{{{"mainMenu/resources.swf", MENU_LOST}}, LostLibrary::Where::Title},
        LostLibrary{{{"enterState/resources.swf", TITLE_LOST}, {"mainMenu/resources.swf", MENU_LOST}},
                    LostLibrary::Where::NoScreenLeft},
        LostLibrary{{{"mainMenu/InitialPopup.swf",
                      "the game plays without the menu's first-level panel: the menu's popup library"}},
                    LostLibrary::Where::Menu},
        LostLibrary{{{"comics/intro/resources.swf", "the game plays without its comic intro: its library"}},
                    LostLibrary::Where::Menu},
        LostLibrary{{{"levels/harbour/popup.swf", "the place harbour cannot be played: its popup library"}},
                    LostLibrary::Where::PopupToClose},
        LostLibrary{{{"levels/harbour/harbour.swf", "the scene harbour cannot be played: its library"}},
                    LostLibrary::Where::Scene},
        LostLibrary{
            {{"robotConstruction/resources.swf", "the game cannot be played without its extras screen: its library"}},
            LostLibrary::Where::Menu,
            true}),
    [](const ::testing::TestParamInfo<LostLibrary>& info) {
        std::string name;
        for (const auto& [file, told] : info.param.lost) {
            name += (name.empty() ? "" : "_and_") + file.substr(0, file.find('.'));
        }
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
