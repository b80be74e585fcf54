#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameState.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IGameCenter.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/PartUtils.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/MessageBox.h"
#include "platform/io/AppFolders.h"
#include "platform/media/DecodedSounds.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::GameStateTypes;
using app::shell::Pelagrin;
using com::kovra::core::CoreLoop;
using com::kovra::core::GameState;
using com::kovra::core::GameStateFactory;
using orvanta::levels::AppCommunicationHelper;
using platform::core::DeviceInfo;
using platform::core::ErrorCapture;
using platform::host::HeadlessHost;

// Stands in for a screen of the game: remembers which row built it.
class TaggedState : public GameState {
public:
    TaggedState(std::string tag, const std::string& name, CoreLoop& loop)
        : GameState(name, loop), tag(std::move(tag)) {}
    std::string tag;
};

GameStateFactory tagged(const std::string& tag, CoreLoop& loop) {
    return [tag, &loop](const std::string& name) { return std::make_shared<TaggedState>(tag, name, loop); };
}

// Small states in place of the screens.
// The program started as its command line does on the demo's files, so that the start-up
// reaches its first state, with the test's screens on a loop of its own; a fresh storage
// folder `name`, without the marker file of a finished first play, as on a first run.
std::unique_ptr<app::RunningProgram> startDemo(const std::string& name, GameStateTypes states, CoreLoop& loop,
                                               app::ProgramSetup::StandIns standIns) {
    const auto storage = test_support::scratchFolder(name);
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    standIns.states = std::move(states);
    standIns.loop = &loop;
    standIns.drawWhenRead = true;
    app::ProgramStart started = test_support::startProgram(
        {"--headless", "--app", PELAGRIN_DEMO_APP, "--storage", storage.string()}, std::move(standIns));
    EXPECT_NE(started.program, nullptr) << started.why;
    return std::move(started.program);
}

// The start-up runs over frames (the video, the splash, the common libraries) before
// the first state; ticks until the application has one.
bool startUp(HeadlessHost& host, const Pelagrin& app, int frames = 600) {
    for (int i = 0; i < frames && app.currentGameState() == nullptr; ++i) host.tick();
    return app.currentGameState() != nullptr;
}

GameStateTypes taggedStates(CoreLoop& loop) {
    GameStateTypes types = Pelagrin::gameStateTypes();
    types.enterState = tagged("Enter", loop);
    types.menuState = tagged("Menu", loop);
    types.robotState = tagged("Robot", loop);
    types.comicState = tagged("Comic", loop);
    types.level = tagged("Level", loop);
    types.finalLevel = tagged("FinalLevel", loop);
    return types;
}

class PelagrinTest : public ::testing::Test {
protected:
    PelagrinTest() {
        AppCommunicationHelper::reset();
        app::ProgramSetup::StandIns standIns;
        // Facts of a device the profiles do not name.
        standIns.prepare = [] {
            DeviceInfo::Facts facts;
            facts.osDescription = "iPhone OS 14.4 iPhone10,3";
            facts.preferredLanguages = {"ZH-HK", "en"};
            facts.defaultLocale = "zh-HK";
            facts.versionNumber = "1.2.3";
            DeviceInfo::set(facts);
        };
        program = startDemo("Pelagrin", taggedStates(loop), loop, std::move(standIns));
        app = program != nullptr ? program->application() : nullptr;
        EXPECT_TRUE(app != nullptr && startUp(host(), *app));
        errors.clear();
    }
    ~PelagrinTest() override {
        program.reset();
        DeviceInfo::reset();
        AppCommunicationHelper::reset();
    }
    HeadlessHost& host() const { return *program->headless(); }
    const TaggedState& current() const { return static_cast<const TaggedState&>(*app->currentGameState()); }
    // The running state ends itself; answers what runs after the next frame.
    std::string finish(const std::string& kind, const std::string& target) {
        app->currentGameState()->hasFinished->dispatch(kind, target);
        host().tick();
        return current().tag + " " + current().id();
    }
    // The running state's library is lost, and it leaves by its own way out, (kind,
    // target); answers what runs after the next frame.
    std::string lose(const std::string& kind, const std::string& target) {
        app->currentGameState()->hasLostLibrary->dispatch();
        return finish(kind, target);
    }

    ErrorCapture errors;
    CoreLoop loop{nullptr};
    std::unique_ptr<app::RunningProgram> program;
    std::shared_ptr<Pelagrin> app;
};

TEST_F(PelagrinTest, TheStartTakesTheDeviceFactsAndEntersTheTitle) {
    EXPECT_EQ(current().tag + " " + current().id(), "Enter enter");
    EXPECT_EQ(AppCommunicationHelper::currentState, "enter");
    EXPECT_EQ(AppCommunicationHelper::language, "zhhk");
    EXPECT_DOUBLE_EQ(AppCommunicationHelper::zoom, 1.12);
    EXPECT_TRUE(AppCommunicationHelper::hasCamera);
    EXPECT_EQ(AppCommunicationHelper::version, "1.2.3");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PelagrinTest, EachKindAndTargetLeadToTheirState) {
    struct Case {
        std::string kind;
        std::string target;
        std::string next;
    };
    const std::vector<Case> cases{
        {"special", "menu", "Menu menu"},    {"special", "robot", "Robot robot"},
        {"special", "enter", "Enter enter"}, {"level", "ending", "FinalLevel ending"},
        {"level", "abc", "Level abc"},       {"level", "introductionFlashback", "Level introductionFlashback"},
        {"comic", "c1", "Comic c1"},         {"comic", "ending", "Comic ending"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finish(c.kind, c.target), c.next) << c.kind << "/" << c.target;
        EXPECT_EQ(AppCommunicationHelper::currentState, c.target);
    }
}

TEST_F(PelagrinTest, AnUnknownPairChangesNothingAndSpendsTheShellsListener) {
    for (const auto& [kind, target] : std::vector<std::pair<std::string, std::string>>{
             {"special", "credits"}, {"other", "menu"}, {"Special", "menu"}}) {
        CoreLoop fresh(nullptr);
        const auto otherRun = startDemo("PelagrinOther", taggedStates(fresh), fresh, {});
        ASSERT_NE(otherRun, nullptr);
        HeadlessHost& otherHost = *otherRun->headless();
        const auto& other = otherRun->application();
        ASSERT_TRUE(startUp(otherHost, *other));
        auto title = other->currentGameState();
        title->hasFinished->dispatch(kind, target);
        otherHost.tick();
        EXPECT_EQ(other->currentGameState(), title) << kind << "/" << target;
        title->hasFinished->dispatch("special", "menu");
        otherHost.tick();
        EXPECT_EQ(other->currentGameState(), title) << "the shell no longer listens after " << kind << "/" << target;
    }
}

TEST_F(PelagrinTest, AScreenNotInTheBuildIsReportedAndTheRunningStateStays) {
    CoreLoop fresh(nullptr);
    GameStateTypes onlyTitle;
    onlyTitle.enterState = tagged("Enter", fresh);
    const auto otherRun = startDemo("PelagrinOther", onlyTitle, fresh, {});
    ASSERT_NE(otherRun, nullptr);
    HeadlessHost& otherHost = *otherRun->headless();
    const auto& other = otherRun->application();
    ASSERT_TRUE(startUp(otherHost, *other));
    auto title = other->currentGameState();
    errors.clear();
    title->hasFinished->dispatch("level", "abc");
    otherHost.tick();
    EXPECT_EQ(other->currentGameState(), title);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"no game state for abc in this build"}));
}

// A screen whose library is lost leaves by its own way out, here the way each stand-in
// takes; a screen that loaded may lead to one that was lost, whose own way out decides
// again; a lost screen whose way out leads to a lost screen ends the run.
TEST_F(PelagrinTest, AScreenWhoseLibraryIsLostIsLedBackUnlessThatScreenWasLostToo) {
    EXPECT_EQ(finish("special", "robot"), "Robot robot");
    EXPECT_EQ(lose("special", "menu"), "Menu menu");
    EXPECT_EQ(finish("comic", "c1"), "Comic c1");
    EXPECT_EQ(lose("special", "menu"), "Menu menu");
    EXPECT_EQ(lose("special", "enter"), "Enter enter");
    EXPECT_EQ(finish("special", "menu"), "Menu menu");
    EXPECT_EQ(finish("comic", "c2"), "Comic c2");
    EXPECT_FALSE(app->hasNoScreenLeft());
    EXPECT_EQ(lose("special", "menu"), "Comic c2");
    EXPECT_TRUE(app->hasNoScreenLeft());
}

// Each row starts the program with stand-in screens and plays its steps in one run: a
// screen finished ("finish"), or lost and leaving by the way out the game's screen has
// ("lose": the title as its Play, into the menu or on a first play the introduction; the
// menu back to the title; the extras screen, a comic and a level back to the menu). The
// shell leads on from each, until a lost screen leads to a screen lost too (LostScreens): the title and
// the menu lead to each other until both are lost; no lost menu keeps the title's Play from
// the introduction, nor one lost level another. With no screen left the run ends, and the
// lines told are handed to a message box; the lost screen stays.
TEST_F(PelagrinTest, ALostScreenLeavesByItsOwnWayOutUnlessItLeadsToAScreenLostToo) {
    struct Step {
        bool lost;
        std::string kind;
        std::string target;
    };
    const Step toMenu{false, "special", "menu"};
    const Step toExtras{false, "special", "robot"};
    const Step titleLost{true, "special", "menu"};
    const Step titleLostOnAFirstPlay{true, "level", "introductionFlashback"};
    const Step menuLost{true, "special", "enter"};
    const Step backToMenuLost{true, "special", "menu"};
    const struct {
        std::vector<Step> steps;
        std::string last;  // the screen that runs at the end; none when no screen is left
    } cases[] = {
        {{titleLost}, "Menu menu"},
        {{titleLostOnAFirstPlay}, "Level introductionFlashback"},
        {{toMenu, menuLost}, "Enter enter"},
        {{toExtras, backToMenuLost}, "Menu menu"},
        {{{false, "comic", "c1"}, backToMenuLost}, "Menu menu"},
        {{{false, "level", "abc"}, backToMenuLost}, "Menu menu"},
        {{titleLost, menuLost}, ""},
        {{toMenu, menuLost, titleLost}, ""},
        {{toMenu, menuLost, titleLostOnAFirstPlay}, "Level introductionFlashback"},
        {{toMenu, menuLost, toExtras, backToMenuLost}, ""},
        {{{false, "level", "abc"}, backToMenuLost, {false, "special", "enter"}, titleLostOnAFirstPlay},
         "Level introductionFlashback"},
    };
    for (const auto& [steps, last] : cases) {
        std::string row;
        for (const Step& step : steps) row += (step.lost ? " lost to " : " on to ") + step.kind + " " + step.target;
        SCOPED_TRACE(row);
        // Each row is a run of its own: the fixture's is stopped first, so that one run
        // holds the storage folder at a time.
        program.reset();
        app = nullptr;
        CoreLoop fresh(nullptr);
        const auto running = startDemo("PelagrinLost", taggedStates(fresh), fresh, {});
        ASSERT_NE(running, nullptr);
        HeadlessHost& otherHost = *running->headless();
        const auto other = running->application();
        ASSERT_TRUE(other != nullptr && startUp(otherHost, *other));
        const std::size_t messagesBefore = platform::host::MessageBox::shown().size();
        std::shared_ptr<GameState> lastLost;
        for (const Step& step : steps) {
            const auto running = other->currentGameState();
            if (step.lost) {
                running->hasLostLibrary->dispatch();
                lastLost = running;
            }
            running->hasFinished->dispatch(step.kind, step.target);
            otherHost.tick();
        }
        EXPECT_EQ(other->hasNoScreenLeft(), last.empty());
        if (last.empty()) {
            EXPECT_EQ(other->currentGameState(), lastLost) << "the lost screen stays";
            ASSERT_EQ(platform::host::MessageBox::shown().size(), messagesBefore + 1);
            EXPECT_EQ(platform::host::MessageBox::shown().back().title, "pelagrin");
        } else {
            const auto& running = static_cast<const TaggedState&>(*other->currentGameState());
            EXPECT_EQ(running.tag + " " + running.id(), last);
            EXPECT_EQ(platform::host::MessageBox::shown().size(), messagesBefore);
        }
        if (const auto state = other->currentGameState()) state->dispose();
    }
}

TEST(PelagrinStartTest, WithoutATitleNothingStartsAndTheGapIsReported) {
    ErrorCapture errors;
    CoreLoop loop(nullptr);
    const auto program = startDemo("PelagrinStart", GameStateTypes{}, loop, {});
    ASSERT_NE(program, nullptr);
    HeadlessHost& host = *program->headless();
    const auto& app = program->application();
    EXPECT_FALSE(startUp(host, *app));
    EXPECT_EQ(app->startStep(), Pelagrin::StartStep::Running) << "the start-up went through";
    EXPECT_TRUE(errors.contains("no game state for enter in this build"));
}

// The commons load the sounds a frame before the title asks for its music: they are
// decoded while the video plays, so the title finds its music decoded.
TEST(PelagrinStartTest, TheSoundsAreDecodedWhileTheVideoPlays) {
    ErrorCapture errors;
    CoreLoop loop(nullptr);
    errors.clear();  // the loop's own, made without the singleton's token
    const auto program = startDemo("PelagrinSounds", GameStateTypes{}, loop, {});
    ASSERT_NE(program, nullptr);
    HeadlessHost& host = *program->headless();
    const auto& app = program->application();
    // A few frames in: the decodings wait for the video's first pictures.
    host.tick(15);
    ASSERT_EQ(app->startStep(), Pelagrin::StartStep::Video);
    // Queued behind the libraries decoded ahead; the workers tell nobody when they start.
    const auto& sounds = platform::media::DecodedSounds::shared();
    for (const char* file : {"/sounds/fx2/menuMusic.mp3", "/sounds/fx/click.mp3"}) {
        const std::filesystem::path path = PELAGRIN_DEMO_APP + std::string(file);
        bool held = sounds.holds(path);
        for (int waited = 0; !held && waited < 10000; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            held = sounds.holds(path);
        }
        EXPECT_TRUE(held) << file;
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// Stands in for the title: tells what of the start-up was made when its init ran.
class TitleProbe : public GameState {
public:
    TitleProbe(const std::string& name, CoreLoop& loop, std::function<void()> onInit)
        : GameState(name, loop), onInit_(std::move(onInit)) {}
    void init() override { onInit_(); }

private:
    std::function<void()> onInit_;
};

// In real time the common images are made a share a frame once their libraries are in;
// the title starts after the last of them, as on a virtual clock.
TEST(PelagrinStartTest, InRealTimeTheTitleStartsOnceEveryCommonImageIsMade) {
    // A start after another in the process reports its sounds as loaded already.
    ErrorCapture errors;
    orvanta::levels::PartsList parts;
    std::vector<std::string> missingAtTheTitle;
    CoreLoop loop(nullptr);
    GameStateTypes types = taggedStates(loop);
    types.enterState = [&](const std::string& name) {
        return std::make_shared<TitleProbe>(name, loop, [&] {
            const auto& bitmaps = com::kovra::bitmap::BitmapLibrary::getInstance();
            for (const auto* names : {&parts.frame, &parts.animated}) {
                for (const std::string& part : *names) {
                    if (!bitmaps.hasFrame(part) && !bitmaps.hasAnimation(part)) missingAtTheTitle.push_back(part);
                }
            }
        });
    };
    app::ProgramSetup::StandIns standIns;
    standIns.backgroundDelivery = platform::core::BackgroundJobs::Delivery::WhenFinished;
    // The game's list of common parts, read once the program has named its folders.
    standIns.prepare = [&parts] {
        const auto list = platform::io::AppFolders::inApplicationFolder("/commons/parts");
        if (list.has_value()) parts = orvanta::levels::PartUtils::getParts(list->string());
    };
    {
        const auto program = startDemo("PelagrinCommons", types, loop, std::move(standIns));
        ASSERT_NE(program, nullptr);
        ASSERT_FALSE(parts.frame.empty());
        ASSERT_FALSE(parts.animated.empty());
        HeadlessHost& host = *program->headless();
        const auto& app = program->application();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (app->currentGameState() == nullptr && std::chrono::steady_clock::now() < deadline) {
            host.tick();
            // The workers' results come in when they are done, not at a tick.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_NE(app->currentGameState(), nullptr) << "the title never started";
        if (const auto state = app->currentGameState()) state->dispose();
    }
    platform::core::BackgroundJobs::main().setDelivery(platform::core::BackgroundJobs::Delivery::AtNextTick);
    EXPECT_EQ(missingAtTheTitle, std::vector<std::string>{});
}

bool gameServiceMade = false;

// What the start-up makes around the title, as far as it is made yet: the hero (its
// animations are in), the menu music (asked to play), the game-service facade and the
// pause button's picture.
std::string madeSoFar() {
    std::vector<std::string> made;
    if (orvanta::data::entity::compostView::CompostViewsData::getInstance().hasAnimation("HeroIdle")) {
        made.push_back("hero");
    }
    const auto music = orvanta::sound::SoundTypesManager::getInstance()->getSoundById("music");
    if (music != nullptr && music->currentId) made.push_back("music");
    if (gameServiceMade) made.push_back("game service");
    if (com::kovra::memory::AssetsCommon::getInstance().getAsset("Pause_Button") != nullptr) {
        made.push_back("Pause_Button");
    }
    std::string text;
    for (const std::string& part : made) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// The program's start-up into a probe title, on the demo's files; tells on the error
// stream, which is what a death test reads of its child, what was made when the title's
// init ran and what once the start was over.
void tellWhatTheTitleFound() {
    std::string atTitle = "the title never started";
    {
        CoreLoop loop(nullptr);
        GameStateTypes types = taggedStates(loop);
        types.enterState = [&](const std::string& name) {
            return std::make_shared<TitleProbe>(name, loop, [&] { atTitle = madeSoFar(); });
        };
        app::ProgramSetup::StandIns standIns;
        standIns.prepare = [] {
            com::kovra::gameCenter::GameCenterController::setPlatformBackEnd([] {
                gameServiceMade = true;
                return std::unique_ptr<com::kovra::gameCenter::IGameCenter>();
            });
        };
        const auto program = startDemo("StartOrder", types, loop, std::move(standIns));
        if (program != nullptr && startUp(*program->headless(), *program->application())) program->headless()->tick();
    }
    std::fprintf(stderr, "at the title's init: %s; after the start: %s\n", atTitle.c_str(), madeSoFar().c_str());
}

// The title is built on the hero and the music, and before the game-service facade and
// the pause button. Run in a fresh process: each of them is made once per process.
TEST(PelagrinStartTest, TheTitleStartsAfterTheHeroAndTheMusicAndBeforeTheGameServiceAndThePauseButton) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tellWhatTheTitleFound();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "at the title's init: hero, music; after the start: hero, music, game service, Pause_Button");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
