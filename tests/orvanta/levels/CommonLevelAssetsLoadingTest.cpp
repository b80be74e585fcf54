#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/CommonLevelAssetsLoading.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singletons.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;

// A scene whose level file names no library: nothing is loaded, and the scene still goes
// on, once, at the next tick.
TEST(CommonLevelAssetsLoadingTest, ASceneWithoutLibrariesGoesOnAtTheNextTick) {
    const auto folder = test_support::scratchFolder("CommonLevelAssetsLoadingBare");
    std::filesystem::create_directories(folder / "levels" / "bare");
    std::ofstream(folder / "levels" / "bare" / "lev") << "<level><files></files><e></e></level>";
    const auto previous = platform::io::AppFolders::applicationFolder();
    platform::io::AppFolders::setApplicationFolder(folder);
    platform::core::EventQueue::main().clear();
    platform::core::ErrorCapture reports;  // the scene's missing inventory and sound set

    MainData::levelData = std::make_shared<orvanta::data::LevelData>("bare");
    int calls = 0;
    const orvanta::levels::CommonLevelAssetsLoading loading([&calls] { ++calls; }, "bare");
    EXPECT_EQ(calls, 0) << "never inside the call";
    platform::core::EventQueue::main().deliverDue();
    EXPECT_EQ(calls, 1);
    platform::core::EventQueue::main().deliverDue();
    EXPECT_EQ(calls, 1);

    MainData::levelData = nullptr;
    MainData::inventoryData = nullptr;
    MainData::soundsLevelData = nullptr;
    platform::io::AppFolders::setApplicationFolder(previous);
}

// The first scene of a place reads its level file, the place's inventory and shared
// sound list and its own sound list, each gathered by itself: what a file's readers
// reject, or its names that lead nowhere, is told once as that file's, with what that
// file takes from the player. A sound list read while the level file is gathered is
// never charged to it: the scene plays without some sounds, it does not become
// unplayable. The inventory's rules are held against every scene of the place
// (InventoryReferences, PlaceScenes): the pier, and the pier's end its door leads to,
// which names the same inventory.
TEST(CommonLevelAssetsLoadingTest, EachFileARecordIsRejectedInIsToldAsItsOwn) {
    const auto folder = test_support::scratchFolder("CommonLevelAssetsLoadingRecords");
    const auto levels = folder / "levels";
    const std::map<std::string, std::string> clean = {
        {"pier/lev",
         "<level><files><inventory>inventory</inventory><soundCommons>soundCommons</soundCommons></files>"
         "<e>door,0,0,0,Shut%%Shut,0,,,,#######pierEnd,Level,1###</e></level>"},
        {"pier/inventory",
         "<inventory><item name=\"key\"/><item name=\"opened\" hasLogic=\"1\" logic=\"1,1,chest,Open\"/></inventory>"},
        {"pier/soundCommons", "<sounds><sound id=\"creak\" type=\"single\" volume=\"1\"/></sounds>"},
        {"pier/soundData", "<sounds><sound id=\"waves\" type=\"loop\" volume=\"0.5\"/></sounds>"},
        {"pierEnd/lev",
         "<level><files><inventory>../pier/inventory</inventory></files>"
         "<e>chest,0,0,0,Shut%%Shut,0,,,,##########%Open,0,,,,##########</e></level>"},
    };
    const auto told = [&levels](const std::string& loss, const std::string& file, const std::string& why) {
        return loss + " " + (levels / "pier" / file).string() + " has a damaged record (" + why + ")";
    };
    const std::string scene = "the scene pier cannot be played: ";
    const struct {
        std::string file;
        std::string from;
        std::string to;
        std::vector<std::string> lines;
        bool unplayable;
    } cases[] = {
        {"pier/lev", "", "", {}, false},
        {"pier/inventory",
         "<item name=\"key\"/>",
         "<item asset=\"keyIcon\"/>",
         {told(scene + "its inventory", "inventory", "inventory item without a name")},
         true},
        {"pier/inventory",
         "<item name=\"key\"/>",
         "<item name=\"key\"/><item name=\"ready\" hasLogic=\"1\" logic=\"0,1,kye\"/>",
         {told(scene + "its inventory", "inventory",
               "the logic of the item ready asks for the item kye, which is not in the inventory")},
         true},
        {"pier/inventory",
         "<item name=\"key\"/>",
         "<item name=\"key\"/><item name=\"ready\" hasLogic=\"1\" logic=\"1,1,door,Opne\"/>",
         {told(scene + "its inventory", "inventory",
               "the logic of the item ready asks for door in Opne, a state it does not have")},
         true},
        {"pier/inventory",
         "chest,Open",
         "chset,Open",
         {told(scene + "its inventory", "inventory",
               "the logic of the item opened asks for chset, an entity no scene of the place has")},
         true},
        {"pier/inventory",
         "chest,Open",
         "chest,Opne",
         {told(scene + "its inventory", "inventory",
               "the logic of the item opened asks for chest in Opne, a state it does not have")},
         true},
        // The pier's end cannot be read: it may hold the chest, and is told when played.
        {"pierEnd/lev", "<level>", "<levl>", {}, false},
        // The pier's end names an inventory of its own: it is of another place.
        {"pierEnd/lev",
         "../pier/inventory",
         "inventory",
         {told(scene + "its inventory", "inventory",
               "the logic of the item opened asks for chest, an entity no scene of the place has")},
         true},
        {"pier/lev",
         "0,0,0,Shut%",
         "0,0,0,Shtu%",
         {told(scene + "its level file", "lev", "entity door starts in Shtu, a state it does not have")},
         true},
        {"pier/soundData",
         "\"0.5\"",
         "\"0.5x\"",
         {told("the scene pier plays without some of its sounds: the sound list", "soundData",
               "the sound waves: \"0.5x\" is not a volume (0 to 1)")},
         false},
        {"pier/soundCommons",
         "\"1\"",
         "\"1x\"",
         {told("the scene pier plays without some of its sounds: the sound list", "soundCommons",
               "the sound creak: \"1x\" is not a volume (0 to 1)")},
         false},
    };
    const auto previous = platform::io::AppFolders::applicationFolder();
    for (const auto& [file, from, to, lines, unplayable] : cases) {
        SCOPED_TRACE(file + ": " + to);
        std::filesystem::remove_all(levels);
        for (auto [name, text] : clean) {
            if (name == file) text.replace(text.find(from), from.size(), to);
            std::filesystem::create_directories((levels / name).parent_path());
            std::ofstream(levels / name) << text;
        }
        platform::core::Singletons::resetAll();
        platform::io::AppFolders::setApplicationFolder(folder);
        platform::core::ErrorCapture errors;
        MainData::levelData = std::make_shared<orvanta::data::LevelData>("pier");
        const orvanta::levels::CommonLevelAssetsLoading loading([] {}, "pier");
        EXPECT_EQ(errors.notices(), lines);
        EXPECT_EQ(orvanta::data::DamageNotice::toldUnplayable(), unplayable);
    }
    platform::core::EventQueue::main().clear();
    platform::io::AppFolders::setApplicationFolder(previous);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
