#include "orvanta/levels/Level.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/LevelMenuFixture.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/TopPanel.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/io/Amf3Encoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/ZlibCodec.h"
#include "support/Mp3Writer.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundManager;
using orvanta::data::MainData;
using orvanta::levels::Level;
using orvanta::levels::RightPanel;
using orvanta::levels::TopPanel;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::status::LevelStatus;
using platform::io::AmfValue;
using test_support::entityRecord;
using test_support::stateRecord;

namespace fs = std::filesystem;

// The scenes of the application folder these tests write.
constexpr const char* QUAY = "quay";                  // playable: ground, inventory, a sound, two entities
constexpr const char* NO_GROUND = "bareQuay";         // a level file but no ground file
constexpr const char* NO_LEVEL_FILE = "missingQuay";  // nothing at all
constexpr const char* CUT_LEVEL_FILE = "cutQuay";     // a level file cut short
// Scenes with an arrival entity that leaves "Arrive" for "Done" by itself, 5 frames after
// the scene starts, with an exit point on the floor, or beyond its end.
constexpr const char* PIER = "pier";
constexpr const char* SHORE = "shore";
// The quay's sound type and the file it plays.
constexpr const char* HUM = "quayHum";
constexpr const char* HUM_FILE = "levelTestHum";

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One floor across the scene at y 600, keyed by x, in the packed form ground files have.
void writeGround(const fs::path& file) {
    const auto point = [](double x, double y) { return AmfValue::anonymous({{"x", x}, {"y", y}}); };
    const auto list = [](std::vector<AmfValue> items) {
        auto array = std::make_shared<AmfValue::Array>();
        array->dense = std::move(items);
        return AmfValue(std::move(array));
    };
    auto floor = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x <= 1365; ++x) floor->entries.emplace_back(AmfValue(x), point(x, 600));
    const AmfValue ground = AmfValue::anonymous(
        {{"ground", list({AmfValue(floor)})}, {"center", list({point(0, 0)})}, {"type", list({AmfValue(1)})}});
    const auto amf = platform::io::Amf3Encoder::encode(ground);
    ASSERT_TRUE(amf);
    const auto packed = platform::io::ZlibCodec::deflate(*amf);
    ASSERT_TRUE(packed);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(packed->data()), static_cast<std::streamsize>(packed->size()));
}

std::string levelFile(const std::vector<std::string>& entities) {
    std::string records;
    for (const std::string& entity : entities) records += (records.empty() ? "" : "|") + entity;
    return "<level><files><inventory>inventory</inventory></files><e>" + records + "</e></level>";
}

// Runs the game's level on the headless host of the level menus (whose pictures its pause
// menu and completion panel use) and on a loop of the test's own, over an application
// folder of small scenes written here. The place starts afresh: no inventory, the hero
// not placed. Each exit the level takes is heard as "kind target".
class LevelTest : public test_support::LevelMenuFixture {
protected:
    LevelTest() : appFolder(fs::absolute(test_support::scratchFolder("LevelTest"))) {
        fs::remove_all(appFolder);
        const fs::path levels = appFolder / "levels";
        // The beacon ends the scene when it is put in "Dark", and leaves for the pier in "Away".
        const std::string quay =
            levelFile({entityRecord("bollard,300,600,0,Still", "", {stateRecord("Still")}),
                       entityRecord("beacon,900,600,0,Lit", "",
                                    {stateRecord("Lit"), stateRecord("Dark", {{8, "LevelCompleted,Level,1"}}),
                                     stateRecord("Away", {{8, std::string(PIER) + ",Level,1"}})})});
        writeText(levels / QUAY / "lev", quay);
        writeText(levels / QUAY / "inventory", R"(<inventory><item name="rope" asset="ropeIcon"/></inventory>)");
        writeText(levels / QUAY / "soundData", std::string(R"(<sounds><sound id=")") + HUM +
                                                   R"(" type="loop" volume="1"><file path=")" + HUM_FILE +
                                                   R"("/></sound></sounds>)");
        writeGround(levels / QUAY / "ground");
        const fs::path hum = appFolder / "sounds" / "fx2" / (std::string(HUM_FILE) + ".mp3");
        fs::create_directories(hum.parent_path());
        fs::copy_file(humFile(), hum);
        writeText(levels / NO_GROUND / "lev", quay);
        writeText(levels / CUT_LEVEL_FILE / "lev", quay.substr(0, quay.size() / 2));
        writeText(levels / NO_GROUND / "inventory", "<inventory/>");
        writeText(levels / NO_GROUND / "soundData", "<sounds/>");
        for (const auto& [scene, exit] : {std::pair{PIER, "200/0/1"}, std::pair{SHORE, "5000/0/1"}}) {
            writeText(levels / scene / "lev",
                      levelFile({entityRecord(
                          "arrival,200,600,0,Arrive", "",
                          {stateRecord("Arrive", {{1, std::string("Arrive,0,,") + exit + ",,5"}, {9, "0,Done,,0"}}),
                           stateRecord("Done")})}));
            writeText(levels / scene / "inventory", "<inventory/>");
            writeText(levels / scene / "soundData", "<sounds/>");
            writeGround(levels / scene / "ground");
        }
        platform::io::AppFolders::setApplicationFolder(appFolder);

        loop.startUpdate(host.stage());
        // What the program's start-up makes before any level.
        com::kovra::memory::ObjectPools::init();
        orvanta::levels::entities::components::EntityComposer::initPool();
        LevelStatus::getInstance().clear();
        MainData::inventoryData = nullptr;
        resetHero();
        errors.clear();
    }
    ~LevelTest() override {
        if (level != nullptr) level->dispose();
        TopPanel::getInstance()->dispose();
        RightPanel::getInstance()->dispose();
        resetHero();
        LevelStatus::getInstance().clear();
        MainData::levelData = nullptr;
        MainData::inventoryData = nullptr;
    }

    // Encoded once per test process.
    static fs::path humFile() {
        const fs::path file = fs::absolute(test_support::processScratchFolder("level-sounds")) / "hum.mp3";
        if (!fs::exists(file)) test_support::writeMp3(file, test_support::sineWave(440, 2000, 1), 1);
        return file;
    }
    static void resetHero() {
        const auto hero = Hero::getInstance();
        hero->changeState(hero->idleState());
        hero->setPause(false);
        hero->setGround(-1);
    }

    // Builds the level of that scene and lets it start.
    void begin(const std::string& scene) {
        if (level != nullptr) level->dispose();
        exits.clear();
        level = std::make_shared<Level>(scene, loop);
        level->hasFinished->add(
            [this](const std::string& kind, const std::string& target) { exits.push_back(kind + " " + target); });
        level->hasLostLibrary->add([this] { exits.push_back("lost"); });
        level->init();
    }
    bool tickUntil(const std::function<bool()>& condition, int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            host.tick();
        }
        return condition();
    }
    bool play(const std::string& scene = QUAY) {
        begin(scene);
        return tickUntil([&] { return level->isPlaying(); });
    }
    orvanta::levels::entities::components::EntityComposer& entity(int id) const {
        return *level->entitiesController()->entities().at(static_cast<std::size_t>(id));
    }
    // The quay's sound, playing.
    std::shared_ptr<com::kovra::sound::SoundBasic> playHum() {
        orvanta::sound::SoundTypesManager::getInstance()->playSound(HUM);
        const auto hum = SoundManager::getInstance().getSoundById(HUM_FILE);
        if (hum == nullptr || !tickUntil([&] { return hum->isPlaying(); })) return nullptr;
        return hum;
    }

    fs::path appFolder;
    com::kovra::core::CoreLoop loop{nullptr};
    std::shared_ptr<Level> level;
    std::vector<std::string> exits;
};

TEST_F(LevelTest, ThePausePausesTheEntitiesTheHeroAndTheSoundsAndTheResumeStartsThemAgain) {
    ASSERT_TRUE(play());
    ASSERT_EQ(level->entitiesController()->entities().size(), 2U);
    const auto hum = playHum();
    ASSERT_NE(hum, nullptr);
    const auto& hero = level->hero();
    const auto running = [&] {
        return std::vector<bool>{entity(0).canUpdate(), entity(1).canUpdate(), !hero->isStopped(), hum->isPlaying()};
    };
    ASSERT_EQ(running(), (std::vector<bool>{true, true, true, true}));

    level->setPause(true);
    EXPECT_TRUE(level->isPaused());
    EXPECT_EQ(running(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(hum->isPaused());
    host.tick(10);
    EXPECT_EQ(running(), (std::vector<bool>{false, false, false, false})) << "a pause lasts";

    level->setPause(false);
    EXPECT_FALSE(level->isPaused());
    EXPECT_EQ(running(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(hum->isPaused());
    EXPECT_TRUE(level->isPlaying());
}

TEST_F(LevelTest, APauseAskedForWhileTheSceneLoadsHoldsItFromItsStart) {
    begin(QUAY);
    ASSERT_TRUE(level->isLoading());
    level->setPause(true);
    EXPECT_TRUE(level->isPaused());
    ASSERT_TRUE(tickUntil([&] { return level->isPlaying(); }));
    EXPECT_FALSE(entity(0).canUpdate());
    EXPECT_FALSE(entity(1).canUpdate());
    EXPECT_TRUE(level->hero()->isStopped());

    level->setPause(false);
    EXPECT_TRUE(entity(0).canUpdate());
    EXPECT_FALSE(level->hero()->isStopped());
}

TEST_F(LevelTest, TheFirstExitChosenIsTheOnlyOne) {
    struct Case {
        int exit;
        std::string heard;
    };
    const std::vector<Case> cases = {
        {Level::EXIT_MENU, "special menu"},
        {Level::EXIT_ENTER, "special enter"},
        {Level::EXIT_ROBOT, "special robot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        ASSERT_TRUE(play());
        level->levelExit(c.exit);
        level->levelExit(c.exit == Level::EXIT_MENU ? Level::EXIT_ROBOT : Level::EXIT_MENU);
        host.tick();
        level->levelExit(c.exit);
        EXPECT_EQ(exits, std::vector<std::string>{c.heard});
        EXPECT_FALSE(level->isPlaying());
        // The place is let go: the next visit starts it afresh.
        EXPECT_FALSE(LevelStatus::getInstance().inventory->isInventoryInitialized());
        EXPECT_EQ(MainData::inventoryData, nullptr);
    }
}

TEST_F(LevelTest, ACompletedSceneLeavesOnceHoweverOftenThePanelIsTapped) {
    ASSERT_TRUE(play());
    entity(1).changeState("Dark");
    ASSERT_TRUE(level->isCompleted());
    const auto panel = level->completeLevelPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(entity(0).canUpdate()) << "the scene stops behind the panel";
    EXPECT_TRUE(exits.empty());

    panel->onAction.dispatch(Level::EXIT_MENU);
    panel->onAction.dispatch(Level::EXIT_ROBOT);
    EXPECT_EQ(exits, std::vector<std::string>{"special menu"});
}

// The place's next scene places the camera itself before its first frame: the scene
// left for it keeps its view meanwhile, where leaving the place centres the view.
TEST_F(LevelTest, TheViewHoldsStillIntoTheNextSceneOfThePlace) {
    using orvanta::levels::AppCommunicationHelper;
    // A device whose camera follows the hero, put back as it was for the next test.
    struct CameraDevice {
        CameraDevice() {
            AppCommunicationHelper::zoom = 2;
            AppCommunicationHelper::hasCamera = true;
        }
        ~CameraDevice() {
            AppCommunicationHelper::zoom = zoom;
            AppCommunicationHelper::hasCamera = hasCamera;
        }
        double zoom = AppCommunicationHelper::zoom;
        bool hasCamera = AppCommunicationHelper::hasCamera;
    } device;
    struct Case {
        std::string heard;
        bool held;
    };
    const std::vector<Case> cases = {{"level pier", true}, {"special menu", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        ASSERT_TRUE(play());
        const auto& camera = view->cameraController();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->isOn());
        camera->changeCameraReference(level->hero());
        camera->forceCameraPosition(1000, 300);
        const double x = camera->x();
        const double y = camera->y();
        if (c.held) {
            entity(1).changeState("Away");
        } else {
            level->levelExit(Level::EXIT_MENU);
        }
        EXPECT_EQ(exits, std::vector<std::string>{c.heard});
        EXPECT_FALSE(camera->isOn());
        EXPECT_EQ(camera->reference(), nullptr);
        // At zoom 2 on a screen of the design size, centred is half the design area off.
        const double centredX = -com::kovra::view::ViewController::MAX_WIDTH / 2.0;
        const double centredY = -com::kovra::view::ViewController::MAX_HEIGHT / 2.0;
        EXPECT_NE(x, centredX);
        EXPECT_EQ(camera->x(), c.held ? x : centredX);
        EXPECT_EQ(camera->y(), c.held ? y : centredY);
        host.tick();
        EXPECT_EQ(camera->x(), c.held ? x : centredX) << "nothing moves it on the scene's last frame";
    }
}

// The hero is hidden until an exit point puts it down, for good in a scene whose entities
// never do.
TEST_F(LevelTest, TheHeroAppearsOnlyAtAnExitPoint) {
    struct Case {
        std::string scene;
        int x;  // where the hero ends up, -1 for nowhere
    };
    const std::vector<Case> cases = {{PIER, 200}, {SHORE, -1}, {QUAY, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        resetHero();
        ASSERT_TRUE(play(c.scene));
        EXPECT_EQ(level->hero()->currentGround(), -1) << "hidden while the scene starts";
        host.tick(30);
        if (c.x >= 0) {
            EXPECT_EQ(level->hero()->currentGround(), 0);
            EXPECT_EQ(level->hero()->newPosition(), c.x);
        } else {
            EXPECT_EQ(level->hero()->currentGround(), -1);
        }
        EXPECT_TRUE(level->isPlaying());
    }
}

// A scene whose level file or ground file cannot be read is also told to the player, once
// a run, with the file and its cause (not the scene's folder, which the missing names would
// leave), and leaves for the menu marked as lost.
TEST_F(LevelTest, ASceneThatCannotBePlayedIsReportedAndLeftForTheMenu) {
    struct Case {
        std::string scene;
        std::string report;
        std::string what;  // the file told of, and its name
        std::string name;
        std::string cause;  // of the notice; none without one
    };
    const std::vector<Case> cases = {
        {NO_LEVEL_FILE, "scene missingQuay has no readable level file", "level file", "lev",
         "(No such file or directory)"},
        {CUT_LEVEL_FILE, "scene cutQuay has no readable level file", "level file", "lev", " at offset "},
        {NO_GROUND, "scene bareQuay has no ground to play on", "ground file", "ground", "(No such file or directory)"},
        {CUT_LEVEL_FILE, "scene cutQuay has no readable level file", "level file", "lev", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        errors.clear();
        begin(c.scene);
        ASSERT_TRUE(tickUntil([&] { return !exits.empty(); }, 10));
        host.tick(10);
        EXPECT_EQ(exits, (std::vector<std::string>{"lost", "special menu"})) << "marked as lost, then its exit";
        EXPECT_TRUE(errors.contains(c.report)) << testing::PrintToString(errors.messages());
        EXPECT_FALSE(errors.contains("Is a directory")) << testing::PrintToString(errors.messages());
        if (c.cause.empty()) {
            EXPECT_TRUE(errors.notices().empty()) << testing::PrintToString(errors.notices());
        } else {
            const std::string told = "the scene " + c.scene + " cannot be played: its " + c.what + " " +
                                     (appFolder / "levels" / c.scene / c.name).string() + " cannot be read (";
            ASSERT_EQ(errors.notices().size(), 1u) << testing::PrintToString(errors.messages());
            EXPECT_EQ(errors.notices()[0].rfind(told, 0), 0u) << errors.notices()[0];
            EXPECT_NE(errors.notices()[0].find(c.cause), std::string::npos) << errors.notices()[0];
        }
        EXPECT_FALSE(level->isPlaying());
        EXPECT_EQ(level->entitiesController(), nullptr);
        EXPECT_EQ(level->clockWait(), nullptr) << "the waiting clock is taken down";
        EXPECT_EQ(level->pauseMenu(), nullptr);
        EXPECT_FALSE(LevelStatus::getInstance().inventory->isInventoryInitialized());
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
