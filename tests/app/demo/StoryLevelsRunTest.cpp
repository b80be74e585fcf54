/*
 * Runs the program inside the test process on a headless host and plays two stretches of the
 * story: a first run from the title through the introduction to the menu, and the ending from the
 * menu back to the title. A test fills the storage folder if it needs earlier progress, calls
 * start(), waits for a screen to be ready, taps, and then plays recorded touch segments. The frame
 * counter and the segment's start frame tie each recorded touch to a program frame. Results are
 * read both from the live game state and from the files left in storage.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/StageTargets.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/ui/ScaleButton.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/FinalLevel.h"
#include "orvanta/levels/FinalPauseMenu.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuButton.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/menu/Ship.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "support/GoldenImage.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::Pelagrin;
using orvanta::enterState::EnterState;
using orvanta::levels::Level;
using orvanta::menu::GameStatus;
using orvanta::menu::MenuState;
using platform::host::TouchScript;

// The scene's segment frame where the hero stands at the compass with its bubble shown.
constexpr int INTRO_GOLDEN_FRAME = 110;

std::filesystem::path playthrough(const std::string& name) {
    return std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / name;
}

std::string fileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as no bytes, which segmentFrames turns into 0 and
    // menuEntries into no entries.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The length of a segment from its first line "# frames N"; 0 when it has none.
int segmentFrames(const std::filesystem::path& file) {
    const std::string text = fileBytes(file);
    const std::string head = "# frames ";
    if (text.compare(0, head.size(), head) != 0) return 0;
    // atoi stops at the first character that is no digit, so a file starting "# frames 240" gives
    // 240 whatever lines follow.
    return std::atoi(text.c_str() + head.size());
}

// The number of entries of the demo's menu, as its data file lists them.
int menuEntries() {
    const std::string text = fileBytes(std::filesystem::path(PELAGRIN_DEMO_APP) / "mainMenu" / "menuData");
    int count = 0;
    // Counts the opening text only: a closing "</button" does not match, and searching on from at
    // + 1 counts each occurrence once.
    for (std::size_t at = text.find("<button"); at != std::string::npos; at = text.find("<button", at + 1)) ++count;
    return count;
}

// The program played in the test on the default device, with a fresh storage folder
// that a test may fill before the start.
class StoryLevelsRunTest : public ::testing::Test {
protected:
    StoryLevelsRunTest() {
        // Named after the running test, so the tests of this fixture never share progress.
        storage =
            test_support::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) / "storage";
        // Progress left by an earlier run would turn a first run into a later one. This happens in
        // the constructor, so that writeStorage can fill the folder before start().
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
    }
    ~StoryLevelsRunTest() override {
        // The sound manager and the device info are shared by the whole process, so both are put
        // back for the next test; the program goes before the device info is reset.
        com::kovra::sound::SoundManager::getInstance().mute(false);
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    void start() {
        app::ProgramSetup::StandIns standIns;
        standIns.drawWhenRead = true;
        app::ProgramStart started = test_support::startProgram(
            {"--headless", "--app", PELAGRIN_DEMO_APP, "--storage", storage.string()}, std::move(standIns));
        ASSERT_NE(started.program, nullptr) << started.why;
        program = std::move(started.program);
        application = program->application();
        // Targets are looked up on the running program's stage, so this can only be made once the
        // program exists.
        targets = std::make_unique<app::demo::StageTargets>(host().stage());
    }
    platform::host::HeadlessHost& host() const { return *program->headless(); }
    void writeStorage(const std::string& name, const std::string& bytes) const {
        std::ofstream(storage / name, std::ios::binary) << bytes;
    }

    // This and the two getters below give null while another kind of state is current. The shell
    // replaces its states, so the tests ask again after ticking instead of keeping an old pointer.
    std::shared_ptr<EnterState> title() const {
        return std::dynamic_pointer_cast<EnterState>(application->currentGameState());
    }
    std::shared_ptr<MenuState> menu() const {
        return std::dynamic_pointer_cast<MenuState>(application->currentGameState());
    }
    std::shared_ptr<Level> level() const { return std::dynamic_pointer_cast<Level>(application->currentGameState()); }
    // The title becomes the current state before it is built; its Play button is used only after
    // that.
    bool titleReady() const { return title() != nullptr && title()->isBuilt(); }

    void tick() {
        host().tick();
        ++frame;
        // Touches go out after the frame they are numbered for has been ticked. The first tick
        // after playSegment passes segment frame 1, as scriptStart was the counter's value before
        // it.
        if (script.has_value()) script->send(frame - scriptStart, host(), targets.get());
    }
    bool tickUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Checked before each tick and once more after the last, so a condition met by the
            // final tick still counts and no frame is spent when it holds already.
            if (condition()) return true;
            tick();
        }
        return condition();
    }
    // Plays a segment whose frame 0 is the frame just ticked.
    void playSegment(const std::string& name) {
        std::string error;
        // Replaces the segment played before; its remaining touches are dropped.
        script = TouchScript::load(playthrough(name), error);
        ASSERT_TRUE(script.has_value()) << error;
        scriptStart = frame;
    }
    void tapOn(const platform::display::DisplayObject& object) {
        // Bounds are taken in the stage's space because the tap is given in stage coordinates,
        // while the object may sit inside moved or scaled parents.
        const platform::display::Rectangle bounds = object.getBounds(&host().stage());
        host().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // The view of the ending's bell while it rings, or null.
    static std::shared_ptr<platform::display::DisplayObject> ringingBell(Level& scene) {
        // A scene without an entities controller counts as one where nothing rings.
        if (scene.entitiesController() == nullptr) return nullptr;
        for (const auto& entity : scene.entitiesController()->entities()) {
            if (entity->name() == "bell" && entity->getCurrentState() == "Use")
                return entity->viewEntity().viewObject();
        }
        return nullptr;
    }

    // Declared first, so it is built before the program and destroyed after it, and errors from
    // the start are captured too.
    platform::core::ErrorCapture errors;
    std::unique_ptr<app::RunningProgram> program;
    std::unique_ptr<app::demo::StageTargets> targets;
    std::shared_ptr<Pelagrin> application;
    std::filesystem::path storage;
    std::optional<TouchScript> script;
    // Counts each tick of the fixture and is never set back; a segment's own frame number is frame
    // - scriptStart.
    int frame = 0;
    int scriptStart = 0;
};

TEST_F(StoryLevelsRunTest, AFirstRunPlaysTheIntroductionThenGoesToTheMenuWithoutMovingOn) {
    start();
    ASSERT_TRUE(tickUntil([&] { return titleReady(); }, 900));
    ASSERT_EQ(fileBytes(storage / "firstTime"), "") << "a fresh storage";
    tapOn(*title()->playButton()->view());
    playSegment("levels/introductionFlashback.touches");

    const int frames = segmentFrames(playthrough("levels/introductionFlashback.touches"));
    // The golden frame is compared inside the loop, so a shorter segment would skip the comparison
    // unnoticed.
    ASSERT_GT(frames, INTRO_GOLDEN_FRAME);
    while (frame - scriptStart < frames) {
        tick();
        const auto scene = level();
        ASSERT_NE(scene, nullptr) << "the introduction runs from the frame after Play, frame " << frame - scriptStart;
        EXPECT_EQ(scene->id(), EnterState::FIRST_LEVEL);
        // The introduction must be an ordinary level: a FinalLevel is the ending's kind, which
        // goes to the title without a completion panel.
        EXPECT_EQ(std::dynamic_pointer_cast<orvanta::levels::FinalLevel>(scene), nullptr);
        if (frame - scriptStart == INTRO_GOLDEN_FRAME) {
            EXPECT_TRUE(test_support::matchesGolden(host().frame(), "intro_level"));
        }
    }
    EXPECT_EQ(fileBytes(storage / "firstTime"), "1") << "marked when Play started it";
    const auto scene = level();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isCompleted());
    ASSERT_NE(scene->completeLevelPanel(), nullptr) << "the panel is in at the segment's end";
    // Its completion names no menu entry: the level index stays and nothing is written.
    EXPECT_EQ(GameStatus::getInstance()->currentShipIdx(), 0);
    EXPECT_FALSE(std::filesystem::exists(storage / "level"));

    // The panel's Continue (the first tap of the menu's segment after it) leads to the menu.
    playSegment("menu/first-menu.touches");
    // The menu's segment keeps sending its touches during this wait, and the first of them presses
    // Continue.
    ASSERT_TRUE(tickUntil([&] { return menu() != nullptr && menu()->isBuilt(); }, 120));
    EXPECT_EQ(fileBytes(storage / "firstTime"), "1");
    EXPECT_EQ(GameStatus::getInstance()->currentShipIdx(), 0);
    EXPECT_TRUE(GameStatus::getInstance()->hasDoneFirstTime);
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

TEST_F(StoryLevelsRunTest, TheEndingFromTheMenuCompletesTheGameAndTheTitleShowsTheCompletedHero) {
    // Every entry before the ending completed: the ship stands on the last entry.
    const int last = menuEntries() - 1;
    // Also catches a menu file that could not be read: no entries would make last -1.
    ASSERT_GT(last, 0);
    // Four bytes with the index in the lowest, last one: for 12 entries, last is 11 and the bytes
    // are 0, 0, 0, 11. The brace list keeps the leading zeros, at which a C string would end.
    writeStorage("level", std::string{0, 0, 0, static_cast<char>(last)});
    // Marks the introduction as played, so that Play leads to the menu.
    writeStorage("firstTime", "1");
    start();
    ASSERT_TRUE(tickUntil([&] { return titleReady(); }, 900));
    EXPECT_EQ(title()->hero(), com::kovra::loader::AssetsLibrary::getInstance().getAsset("Hero", {}));
    tapOn(*title()->playButton()->view());

    // The menu at rest with the ship on the ending, the last entry: a tap enters it.
    const auto strip = [&] { return menu() != nullptr && menu()->isBuilt() ? menu()->levelsSlide() : nullptr; };
    // Waits for every part the tap depends on: the strip active, the ship present and standing
    // still, and the last entry unlocked, which the stored index brings about.
    ASSERT_TRUE(tickUntil(
        [&] {
            const auto selection = strip();
            return selection != nullptr && selection->isActive() && selection->ship() != nullptr &&
                   !selection->ship()->isMoving && !selection->buttons().empty() &&
                   !selection->buttons().back()->isLocked();
        },
        300));
    const auto& ending = strip()->buttons().back();
    ASSERT_EQ(ending->levelName, "ending");
    ASSERT_TRUE(ending->isLast);
    tapOn(*ending->view());
    // Started right after the tap without a tick between, so the tap's frame is the segment's
    // frame 0.
    playSegment("levels/ending.touches");

    const int frames = segmentFrames(playthrough("levels/ending.touches"));
    ASSERT_GT(frames, 0);
    bool sawFinalLevel = false;
    bool finalPauseMenu = false;
    bool sawPanel = false;
    int ringing = 0;
    int bellOnHero = 0;
    while (frame - scriptStart < frames) {
        tick();
        const auto scene = level();
        // The segment begins in the menu and ends on the title, where there is no level to look
        // at.
        if (scene == nullptr) continue;
        // Ringing the bell, the hero stands beside it, not in front of it.
        if (const auto bell = ringingBell(*scene)) {
            ++ringing;
            const auto hero =
                orvanta::levels::entities::persistent::hero::Hero::getInstance()->graphicalView().getBounds(
                    &host().stage());
            // Compares the two bounding boxes on the stage, so the hero merely overlapping the
            // bell's box counts as standing in front of it.
            if (hero.intersects(bell->getBounds(&host().stage()))) ++bellOnHero;
        }
        // Once seen, this and sawPanel stay true, since the level is gone by the time they are
        // checked.
        sawFinalLevel = sawFinalLevel || std::dynamic_pointer_cast<orvanta::levels::FinalLevel>(scene) != nullptr;
        // The pause menu is looked at only while the level plays, and the last such frame decides
        // the flag.
        if (scene->isPlaying()) {
            finalPauseMenu = std::dynamic_pointer_cast<orvanta::levels::FinalPauseMenu>(scene->pauseMenu()) != nullptr;
        }
        sawPanel = sawPanel || scene->completeLevelPanel() != nullptr;
    }
    EXPECT_TRUE(sawFinalLevel);
    // Without a ringing frame the next check would pass with nothing compared.
    EXPECT_GT(ringing, 0);
    EXPECT_EQ(bellOnHero, 0) << "frames of the bell standing on the hero's head";
    EXPECT_TRUE(finalPauseMenu) << "the final level's pause menu leaves the panels alone";
    EXPECT_FALSE(sawPanel) << "straight to the title, no completion panel";

    // Back on the title, at rest, with the completed hero; the progress says so.
    ASSERT_TRUE(titleReady()) << "the title is back by the segment's end";
    EXPECT_EQ(title()->hero(), com::kovra::loader::AssetsLibrary::getInstance().getAsset("HeroNova", {}));
    EXPECT_EQ(fileBytes(storage / "completed"), "1");
    EXPECT_TRUE(GameStatus::getInstance()->hasCompletedGame);
    // Completing the last entry moves the index one past the list: with 12 entries, from 11 to 12.
    EXPECT_EQ(GameStatus::getInstance()->currentShipIdx(), last + 1);
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_completed"));
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
