#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/demo/StageTargets.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/InventoryIcons.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/PauseMenu.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/TopPanel.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "platform/io/PngCodec.h"
#include "support/GoldenImage.h"
#include "support/SavedProgress.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::Pelagrin;
using com::kovra::loader::AssetsLibrary;
using orvanta::levels::Level;
using orvanta::levels::RightPanel;
using orvanta::levels::TopPanel;
using orvanta::levels::status::LevelStatus;
using platform::display::DisplayObject;
using platform::host::TouchScript;
using test_support::queryProgress;
using test_support::savedLevelIndex;
using Names = std::vector<std::string>;

// Frames of the level's script where the picture is worth keeping: the pause menu open
// with the panels in, and the hero at the dock's chest. The last frame shows the
// completion panel. The program plays the start's prefix first: these come that many
// frames later.
constexpr int PAUSE_MENU_FRAME = 300;
constexpr int DOCK_FRAME = 1200;
const std::array<const char*, 3> GOLDEN_NAMES = {"playthrough_pause_menu", "playthrough_dock", "playthrough_completed"};

// The level's script after the taps from the program's first frame to the place: a first
// run's Play, the introduction, the menu's comic, its first-level panel and the harbour's
// popup (in tests/fixtures/playthrough, scripts/join-touches title-first-play.touches
// levels/introductionFlashback.touches menu/first-menu.touches comics/intro.touches
// menu/first-level-panel.touches, then levels/harbour.touches for the whole script).
std::filesystem::path scriptFile() {
    return std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / "harbour-from-start.touches";
}
std::filesystem::path prefixFile() {
    return std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / "first-run-to-harbour.touches";
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A script's length, from its first line "# frames N"; 0 when it has none.
int scriptFrames(const std::filesystem::path& file = scriptFile()) {
    const std::string text = fileBytes(file);
    const std::string head = "# frames ";
    if (text.compare(0, head.size(), head) != 0) return 0;
    return std::atoi(text.c_str() + head.size());
}

std::string frameFile(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    return name;
}

// The script's frames in the order of GOLDEN_NAMES.
std::array<int, 3> goldenFrames(int frames) {
    const int prefix = scriptFrames(prefixFile());
    return {prefix + PAUSE_MENU_FRAME, prefix + DOCK_FRAME, frames};
}

TEST(HarbourPlaythroughTest, TheProgramPlaysTheScriptToTheCompletionPanelAndKeepsTheProgress) {
    const int frames = scriptFrames();
    ASSERT_GT(frames, scriptFrames(prefixFile()) + DOCK_FRAME) << "the scripts start with \"# frames N\"";
    const auto folder = test_support::scratchFolder("HarbourPlaythrough");
    const auto storage = folder / "storage";
    const auto shots = folder / "shots";
    std::filesystem::remove_all(storage);
    std::filesystem::remove_all(shots);
    const auto errorFile = folder / "errors.txt";

    const std::string command = std::string("\"") + PELAGRIN_PROGRAM + "\" --headless --verbose --frames " +
                                std::to_string(frames) + " --storage \"" + storage.string() + "\" --touches \"" +
                                scriptFile().string() + "\" --screenshot \"" + shots.string() + "\" --every 60 2> \"" +
                                errorFile.string() + "\"";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << fileBytes(errorFile);
    EXPECT_EQ(fileBytes(errorFile), "") << "nothing was reported";

    // The place completed once: one menu entry more than the comic read before it, and its
    // medal saved.
    EXPECT_EQ(savedLevelIndex(storage), 2);
    EXPECT_EQ(queryProgress(storage, "SELECT name, position FROM level"), "Orvanta|2\n");
    EXPECT_EQ(queryProgress(storage, "SELECT name, viewed, captured FROM extras"), "harbourMedal|0|1\n");
    EXPECT_EQ(queryProgress(storage, "PRAGMA integrity_check"), "ok\n");

    const auto points = goldenFrames(frames);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto shot = platform::io::PngCodec::readFile(shots / frameFile(points[i]));
        ASSERT_TRUE(shot.has_value()) << "no screenshot of frame " << points[i];
        EXPECT_TRUE(test_support::matchesGolden(*shot, GOLDEN_NAMES[i]));
    }
}

// An item whose pictures no library holds is still given and used: its bubble shows the
// kind's icon in their place, and the script taps the bubble over the entity, not the
// item's picture. The scene is told to play without some of its pictures, and it does:
// the place is completed.
TEST(HarbourPlaythroughTest, AnItemWithoutItsPicturesIsUsedThroughItsBubbleAndThePlaceCompleted) {
    const auto folder = test_support::scratchFolder("HarbourPlaythroughKeyUnseen");
    const auto app = folder / "app";
    const auto storage = folder / "storage";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(PELAGRIN_DEMO_APP, app, std::filesystem::copy_options::recursive);
    const auto inventory = app / "levels" / "harbour" / "inventory";
    std::string bytes = fileBytes(inventory);
    const std::string from = "asset=\"keyIcon\"";
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), "asset=\"keyIcoX\"");
    std::ofstream(inventory, std::ios::binary | std::ios::trunc) << bytes;
    const auto errorFile = folder / "errors.txt";

    const std::string command = std::string("\"") + PELAGRIN_PROGRAM + "\" --headless --frames " +
                                std::to_string(scriptFrames()) + " --app \"" + app.string() + "\" --storage \"" +
                                storage.string() + "\" --touches \"" + scriptFile().string() + "\" 2> \"" +
                                errorFile.string() + "\"";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << fileBytes(errorFile);
    EXPECT_EQ(fileBytes(errorFile),
              "pelagrin: the scene harbour plays without some of its pictures: its inventory " + inventory.string() +
                  " has a damaged record (the item key has no picture Icon_keyIcoX in any library; and 1 more)\n");
    EXPECT_EQ(savedLevelIndex(storage), 2);
    EXPECT_EQ(queryProgress(storage, "SELECT name, position FROM level"), "Orvanta|2\n");
}

// The same script played inside the test, on a host set up as the program sets up its
// own, so that what the screen does not tell can be read from the game.
class HarbourPlaythroughInProcessTest : public test_support::PlaceFixture {
protected:
    HarbourPlaythroughInProcessTest() : PlaceFixture("HarbourPlaythroughInProcess") {
        storage = test_support::scratchFolder("HarbourPlaythroughInProcess") / "storage";
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        // The program's default device: its model text chooses the zoom, which places
        // every tap of the script.
        useDevice(app::shell::DeviceProfile::defaultProfile());
        start(Pelagrin::gameStateTypes());
    }
    ~HarbourPlaythroughInProcessTest() override { com::kovra::sound::SoundManager::getInstance().mute(false); }

    // The items whose icons stand in the bar, right to left (pick order).
    static Names barItems(const Level& level) {
        const auto& icons = level.inventoryIcons();
        if (icons == nullptr || icons->iconsViewer() == nullptr) return {};
        std::vector<std::pair<double, std::string>> placed;
        for (const auto& [id, item] : LevelStatus::getInstance().inventory->allItems()) {
            const auto icon = com::kovra::memory::AssetsCommon::getInstance().getAsset(id);
            if (icon != nullptr && icon->parent() == icons->iconsViewer().get()) placed.emplace_back(-icon->x(), id);
        }
        std::sort(placed.begin(), placed.end());
        Names names;
        for (const auto& entry : placed) names.push_back(entry.second);
        return names;
    }

    // The panel is all the way in and its slot shows `picture`.
    static bool shows(const platform::display::MovieClip* view, const DisplayObject* slot, const std::string& picture) {
        if (view == nullptr || slot == nullptr || !view->visible()) return false;
        const auto clip = AssetsLibrary::getInstance().getAsset(picture, {});
        return clip != nullptr && clip->parent() == slot;
    }
    bool topPanelShowsFinal() const {
        const auto& panel = TopPanel::getInstance();
        const auto view = panel->view();
        if (view == nullptr || view->y() != 0) return false;
        const auto slot = view->getChildByName("container");
        return shows(view.get(), slot.get(), "Icon_Final");
    }
    bool rightPanelShowsMedal() const {
        const auto& panel = RightPanel::getInstance();
        const auto view = panel->view();
        const int deviceWidth = com::kovra::view::ViewController::getInstance()->deviceWidth();
        if (view == nullptr || view->x() != deviceWidth || panel->extras().empty()) return false;
        return shows(view.get(), panel->extras().front().get(), "Icon_Extra_harbourMedal");
    }
};

TEST_F(HarbourPlaythroughInProcessTest, TheScriptVisitsBothScenesFillsTheBarAndPanelsPausesOnceAndCompletesOnce) {
    const int frames = scriptFrames();
    std::string error;
    const auto script = TouchScript::load(scriptFile(), error);
    ASSERT_TRUE(script.has_value()) << error;
    const auto points = goldenFrames(frames);

    Names scenes;
    std::vector<Names> barStates{{}};
    std::set<const Level*> completedLevels;
    int menuOpenings = 0;
    bool menuWasOpen = false;
    std::vector<bool> muteStates{false};
    bool pausedWhileOpen = true;
    bool finalShown = false;
    bool medalShown = false;
    for (int frame = 1; frame <= frames; ++frame) {
        host().tick();
        script->send(frame, host(), targets.get());
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i] == frame) {
                EXPECT_TRUE(test_support::matchesGolden(host().frame(), GOLDEN_NAMES[i])) << "frame " << frame;
            }
        }
        const auto level = scene();
        if (level == nullptr || level->isLoading() || level->id() == "introductionFlashback") continue;
        if (scenes.empty() || scenes.back() != level->id()) scenes.push_back(level->id());
        if (level->isCompleted()) completedLevels.insert(level.get());

        const Names bar = barItems(*level);
        if (bar != barStates.back()) barStates.push_back(bar);

        const bool open = level->pauseMenu() != nullptr && level->pauseMenu()->isOpen();
        if (open && !menuWasOpen) ++menuOpenings;
        menuWasOpen = open;
        if (open) pausedWhileOpen = pausedWhileOpen && level->isPaused();
        const bool muted = com::kovra::sound::SoundManager::getInstance().mute();
        if (muted != muteStates.back()) muteStates.push_back(muted);

        finalShown = finalShown || topPanelShowsFinal();
        medalShown = medalShown || rightPanelShowsMedal();
    }

    EXPECT_EQ(scenes, (Names{"harbour", "harbourDock", "harbour"}));
    // Each pick joins the bar once it has flown in; each use takes the item out.
    EXPECT_EQ(barStates, (std::vector<Names>{{},
                                             {"rope"},
                                             {"rope", "key"},
                                             {"rope"},
                                             {"rope", "ticket"},
                                             {"rope", "ticket", "flag"},
                                             {"rope", "flag"},
                                             {"flag"},
                                             {}}));
    EXPECT_TRUE(finalShown) << "the anchor reached the top panel's slot";
    EXPECT_TRUE(medalShown) << "the medal reached the right panel's first slot";

    EXPECT_EQ(menuOpenings, 1);
    EXPECT_TRUE(pausedWhileOpen);
    EXPECT_EQ(muteStates, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(menuWasOpen) << "continued";

    const auto level = scene();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(completedLevels.size(), 1u);
    EXPECT_TRUE(level->isCompleted());
    EXPECT_NE(level->completeLevelPanel(), nullptr);
    EXPECT_FALSE(level->isPaused()) << "resumed before the end";
    EXPECT_EQ(orvanta::menu::GameStatus::getInstance()->currentShipIdx(), 2) << "the comic, then the place";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
